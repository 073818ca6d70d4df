// Runs a stretch of a test as an ordinary user, so that permission bits bind it even when the
// test runs as the superuser (as it does here and in CI): the effective user becomes "nobody"
// for the life of the object and the superuser again after it. As an ordinary user it changes
// nothing. Folders the stretch uses must be open to others.
#pragma once

#include <unistd.h>

namespace zorevik::testsupport {

class AsOtherUser {
public:
    // `wanted` false: the stretch runs as it is.
    explicit AsOtherUser(bool wanted = true)
        : switched_(wanted && ::geteuid() == 0 && ::seteuid(kNobody) == 0)
    {
    }
    ~AsOtherUser()
    {
        if (switched_ && ::seteuid(0) != 0)
            ::_exit(90);  // a test program that stays "nobody" would fail in odd ways
    }
    AsOtherUser(const AsOtherUser &) = delete;
    AsOtherUser &operator=(const AsOtherUser &) = delete;

    // Whether permission bits bind the stretch: it runs as an ordinary user.
    bool Bound() const { return ::geteuid() != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    bool switched_;
};

}  // namespace zorevik::testsupport
