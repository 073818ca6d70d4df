// Creating a window as the application object does: the variable that receives the window is
// set before the window's constructor runs, so it already names the new window while the
// window's creation handler runs.
#pragma once

#include <new>
#include <utility>

namespace zorevik {

template <class Form, class... Args>
Form *CreateForm(Form *&variable, Args &&...args)
{
    void *storage = ::operator new(sizeof(Form));
    variable = static_cast<Form *>(storage);
    try {
        new (storage) Form(std::forward<Args>(args)...);
    } catch (...) {
        variable = nullptr;
        ::operator delete(storage);
        throw;
    }
    return variable;
}

}  // namespace zorevik
