// PortAudio looks for a JACK sound server at each initialisation; none runs in the tests, and
// the JACK library reports that on the standard error every time. Its reports are silenced for
// the whole suite (the functions are found in the already loaded library, when it is there).
#include <dlfcn.h>

#include <initializer_list>

namespace {

using MessageFunction = void (*)(const char *);
using SetMessageFunction = void (*)(MessageFunction);

void Ignore(const char *) {}

[[maybe_unused]] const bool silenced = [] {
    bool found = false;
    for (const char *name : {"jack_set_error_function", "jack_set_info_function"}) {
        if (auto set = reinterpret_cast<SetMessageFunction>(dlsym(RTLD_DEFAULT, name)); set != nullptr) {
            set(Ignore);
            found = true;
        }
    }
    return found;
}();

}  // namespace
