// Creation of components by class name ("DUOWAV.DuoWavCtrl.1"). Registering a component
// library records each of its classes with the library's path in components.reg, a text file
// of "name=library" lines in the program's folder; creating by name finds the library there,
// loads it and asks its factory. Factories registered in process take precedence.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/error.h"
#include "platform/component/component.h"

namespace platform::component {

inline constexpr const char* kRegistrationFile = "components.reg";
inline constexpr int32_t kCannotCreateObject = 429;

class ClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // The registration file lives in folder; an empty folder follows the program's folder.
    explicit ClassRegistry(std::filesystem::path folder = {});

    std::filesystem::path file() const;

    // In-process classes. Names match without regard to case.
    void add_factory(const std::string& class_name, Factory factory);
    void remove_factory(const std::string& class_name);

    // Asks the library for its classes and records them, replacing older entries of the same
    // names. Returns the classes. A library in the program's folder is recorded by file name,
    // so the folder may move. Errors: 53 missing library, 453 no registration function.
    std::vector<std::string> register_library(const std::filesystem::path& library);
    // Removes every entry that names this library.
    void unregister_library(const std::filesystem::path& library);

    // The library registered for the class, if any.
    std::optional<std::filesystem::path> library_of(std::string_view class_name) const;

    // A new object of the class. Errors: 429 class not registered or refused by its factory,
    // 53 its library is missing, 453 the library has no factory.
    std::unique_ptr<Component> create(std::string_view class_name);

    // The same, as the component type the caller expects; error 13 for another type.
    template <class T>
    std::unique_ptr<T> create_as(std::string_view class_name) {
        std::unique_ptr<Component> object = create(class_name);
        T* typed = dynamic_cast<T*>(object.get());
        if (!typed) basic::raise(basic::err::TypeMismatch);
        object.release();
        return std::unique_ptr<T>(typed);
    }

private:
    std::filesystem::path folder() const;
    std::filesystem::path stored_path(const std::filesystem::path& library) const;
    std::optional<std::pair<std::string, std::filesystem::path>> entry_of(std::string_view class_name) const;

    std::filesystem::path folder_;
    std::vector<std::pair<std::string, Factory>> factories_;
};

// The program's registry, in the program's folder.
ClassRegistry& class_registry();

}  // namespace platform::component
