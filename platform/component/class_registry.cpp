/*
 * Creates component objects by class name, from factories held in memory or from shared libraries
 * listed in a registration file. Registering a library loads it, collects the class names it
 * reports and merges them into the file as name=library lines. Lookups read the file anew each
 * time, so only the factories are state kept between calls. Class names are matched without regard
 * to ASCII case throughout, and library paths are normalized before they are compared.
 */
#include "platform/component/class_registry.h"

#include <algorithm>
#include <system_error>

#include "platform/basic/program_folder.h"
#include "platform/component/component_library.h"
#include "platform/component/shared_library.h"
#include "platform/records/file_replace.h"

namespace platform::component {

namespace {

namespace fs = std::filesystem;

// Folds only A to Z, whose lower-case forms lie 32 higher in ASCII. Factories and file entries
// both use it, so a name matches the same way in either place.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A name has to survive being written as name=library and read back: an '=' would cut it short, a
// line break would split the entry, and a leading '#' would turn it into a comment.
bool valid_class_name(const std::string& name) {
    if (name.empty() || name.front() == '#' || name.front() == ' ' || name.back() == ' ') return false;
    return name.find_first_of("=\r\n") == std::string::npos;
}

// One line of components.reg. Lines that are no entry (comments, damage) are kept as they
// stand whenever the file is rewritten.
struct Line {
    // Only this field is written back, so a new entry must carry the same name and library here as
    // in the two fields below.
    std::string text;
    std::string name;  // empty: not an entry
    std::string library;
};

// A file that does not exist gives no lines, the same as an empty one. The last line counts even
// without a line break.
std::vector<Line> read_lines(const fs::path& file) {
    std::vector<Line> lines;
    const auto bytes = records::read_file_if_exists(file);
    if (!bytes) return lines;
    const std::string text(bytes->begin(), bytes->end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        Line line;
        line.text = text.substr(start, end - start);
        // Files with CRLF line ends are accepted, but write_lines puts back a bare "\n".
        if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
        // The first '=' separates the parts, so a library path may contain one itself. Lines such
        // as "=x" or "x=" keep an empty name and are no entries.
        const size_t eq = line.text.find('=');
        if (!line.text.empty() && line.text.front() != '#' && eq != std::string::npos && eq > 0 &&
            eq + 1 < line.text.size()) {
            line.name = line.text.substr(0, eq);
            line.library = line.text.substr(eq + 1);
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void write_lines(const fs::path& file, const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) text += line.text + "\n";
    records::replace_file(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Resolves links in the part of the path that exists, so a library that has since been deleted can
// still be compared. On an error only the text of the path is tidied.
fs::path normal(const fs::path& p) {
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

// Called by the library once per class, with the vector from register_library as context. The name
// is copied at once; a null becomes an empty name, which valid_class_name then rejects.
extern "C" void collect_class(void* context, const char* class_name) {
    static_cast<std::vector<std::string>*>(context)->push_back(class_name ? class_name : "");
}

}  // namespace

ClassRegistry::ClassRegistry(fs::path folder) : folder_(std::move(folder)) {}

fs::path ClassRegistry::folder() const { return folder_.empty() ? basic::program_folder() : folder_; }

fs::path ClassRegistry::file() const { return folder() / kRegistrationFile; }

// Removing first keeps one factory per name, so the latest one added wins.
void ClassRegistry::add_factory(const std::string& class_name, Factory factory) {
    remove_factory(class_name);
    factories_.emplace_back(class_name, std::move(factory));
}

void ClassRegistry::remove_factory(const std::string& class_name) {
    std::erase_if(factories_, [&](const auto& f) { return same_name(f.first, class_name); });
}

// A library in the registry's own folder is stored by file name alone, so the folder can be moved
// with its registrations intact. Elsewhere the full path is stored, and joining it to folder()
// later yields that path unchanged.
fs::path ClassRegistry::stored_path(const fs::path& library) const {
    const fs::path full = normal(fs::absolute(library));
    return full.parent_path() == normal(folder()) ? full.filename() : full;
}

std::vector<std::string> ClassRegistry::register_library(const fs::path& library) {
    const fs::path full = normal(fs::absolute(library));
    void* handle = load_library_at(full);
    auto register_server = reinterpret_cast<QvRegisterServerFn>(
        find_function(handle, kRegisterServerFunction, full.filename().string()));
    std::vector<std::string> classes;
    register_server(&collect_class, &classes);
    // All names are checked before the file is read or written, so one invalid name leaves every
    // registration as it was.
    for (const std::string& name : classes) {
        if (!valid_class_name(name)) {
            basic::raise(basic::err::InvalidProcedureCall,
                         full.filename().string() + " names an invalid class \"" + name + "\"");
        }
    }

    std::vector<Line> lines = read_lines(file());
    const std::string stored = stored_path(full).string();
    // Registered already as it would be written (every start registers again): the file is
    // left alone, so a full disk or a read-only folder costs nothing.
    const auto written_so = [&](const std::string& name) {
        return std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return same_name(l.name, name); }) == 1 &&
               std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text == name + "=" + stored; });
    };
    // A name needs exactly one entry with exactly this text; a duplicate, a different case or
    // another library leads to a rewrite.
    if (!lines.empty() && std::all_of(classes.begin(), classes.end(), written_so)) return classes;
    if (lines.empty()) lines.push_back({"# Component classes: name=library", {}, {}});
    for (const std::string& name : classes) {
        // Removes every older entry for the name, including those of another library. Comment
        // lines have an empty name and never match, since valid names are not empty.
        std::erase_if(lines, [&](const Line& l) { return same_name(l.name, name); });
        lines.push_back({name + "=" + stored, name, stored});
    }
    write_lines(file(), lines);
    return classes;
}

// Works from paths alone without loading the library, so it also succeeds after the library is
// gone. Factories are not affected.
void ClassRegistry::unregister_library(const fs::path& library) {
    const fs::path full = normal(fs::absolute(library));
    std::vector<Line> lines = read_lines(file());
    const size_t before = lines.size();
    std::erase_if(lines, [&](const Line& l) {
        return !l.name.empty() && normal(folder() / l.library) == full;
    });
    if (lines.size() != before) write_lines(file(), lines);
}

// The first matching entry wins, and its name is returned in the spelling of the file, which
// create passes to the library.
std::optional<std::pair<std::string, fs::path>> ClassRegistry::entry_of(std::string_view class_name) const {
    for (const Line& line : read_lines(file())) {
        if (!line.name.empty() && same_name(line.name, class_name)) {
            return std::pair(line.name, folder() / line.library);
        }
    }
    return std::nullopt;
}

std::optional<fs::path> ClassRegistry::library_of(std::string_view class_name) const {
    const auto entry = entry_of(class_name);
    if (!entry) return std::nullopt;
    return entry->second;
}

std::unique_ptr<Component> ClassRegistry::create(std::string_view class_name) {
    const std::string name(class_name);
    // Factories come first, so one hides a file entry of the same name. A factory runs while the
    // list is being walked and must not add or remove factories itself.
    for (const auto& [registered, factory] : factories_) {
        if (same_name(registered, name)) {
            std::unique_ptr<Component> object = factory();
            if (!object) basic::raise(kCannotCreateObject, "Cannot create an object of class " + name);
            return object;
        }
    }
    const auto entry = entry_of(name);
    if (!entry) basic::raise(kCannotCreateObject, "Class " + name + " is not registered");
    const fs::path& library = entry->second;
    void* handle = load_library_at(library);
    auto create_object = reinterpret_cast<QvCreateObjectFn>(
        find_function(handle, kCreateObjectFunction, library.filename().string()));
    // The library hears the name as it registered it.
    std::unique_ptr<Component> object(create_object(entry->first.c_str()));
    if (!object) {
        basic::raise(kCannotCreateObject,
                     "Cannot create an object of class " + name + " from " + library.filename().string());
    }
    return object;
}

// Built on the first call and shared by the whole program; without a folder of its own it uses the
// program folder.
ClassRegistry& class_registry() {
    static ClassRegistry registry;
    return registry;
}

}  // namespace platform::component
