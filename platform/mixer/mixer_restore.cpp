#include "platform/mixer/mixer_restore.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/mixer/mixer_layout.h"
#include "platform/mixer/mixer_restore_hook.h"
#include "platform/mixer/mixer_system.h"
#include "platform/records/file_replace.h"

namespace platform::mixer {

namespace {

constexpr const char* kHeader = "TavrixPro mixer restore 1";

struct Entry {
    uint32_t device = 0;
    std::string product;
    uint32_t id = 0;
    uint32_t type = 0;
    std::string name;
    std::vector<int32_t> before;
    std::vector<int32_t> last;
};

struct Record {
    bool running = false;
    std::filesystem::path file;
    std::vector<Entry> entries;
    bool writing = false;  // putting back: no new entries
};

Record& record() {
    static Record r;
    return r;
}

std::string plain(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return s;
}

std::string join(const std::vector<int32_t>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

std::optional<std::vector<int32_t>> split_numbers(const std::string& s) {
    std::vector<int32_t> v;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) {
        try {
            size_t used = 0;
            const long long n = std::stoll(part, &used);
            if (used != part.size() || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
            v.push_back(static_cast<int32_t>(n));
        } catch (...) {
            return std::nullopt;
        }
    }
    return v;
}

std::string text_of(const std::vector<Entry>& entries) {
    std::string text = std::string(kHeader) + "\n";
    for (const Entry& e : entries)
        text += std::to_string(e.device) + "\t" + std::to_string(e.id) + "\t" + std::to_string(e.type) + "\t" +
                join(e.before) + "\t" + join(e.last) + "\t" + plain(e.product) + "\t" + plain(e.name) + "\n";
    return text;
}

// The entries of a file; nothing (and a problem) for a file that is not a restore file.
std::vector<Entry> entries_of(const std::string& text, std::string& problem) {
    std::vector<Entry> entries;
    std::stringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        problem = "the mixer restore file is not one this program wrote";
        return entries;
    }
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream parts(line);
        std::string part;
        while (std::getline(parts, part, '\t')) f.push_back(part);
        if (f.size() == 6) f.emplace_back();
        Entry e;
        const auto nums = f.size() == 7 ? split_numbers(f[0] + "," + f[1] + "," + f[2]) : std::nullopt;
        const auto before = f.size() == 7 ? split_numbers(f[3]) : std::nullopt;
        const auto last = f.size() == 7 ? split_numbers(f[4]) : std::nullopt;
        if (!nums || nums->size() != 3 || !before || !last || before->size() != last->size() || (*nums)[0] < 0 ||
            (*nums)[1] < 0) {
            problem = "the mixer restore file holds a damaged line";
            continue;
        }
        e.device = uint32_t((*nums)[0]);
        e.id = uint32_t((*nums)[1]);
        e.type = uint32_t((*nums)[2]);
        e.before = *before;
        e.last = *last;
        e.product = f[5];
        e.name = f[6];
        entries.push_back(std::move(e));
    }
    return entries;
}

std::optional<uint32_t> device_index(const MixerCard& card) {
    MixerSystem* s = mixer_system();
    if (!s) return std::nullopt;
    for (uint32_t i = 0; i < s->device_count(); ++i)
        if (s->device(i) == &card) return i;
    return std::nullopt;
}

void save(Record& r) {
    try {
        const std::string text = text_of(r.entries);
        records::replace_file(r.file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "TavrixPro: the mixer restore file %s could not be written: %s\n", r.file.c_str(),
                     e.what());
    }
}

Entry* find_entry(Record& r, uint32_t device, uint32_t id) {
    for (Entry& e : r.entries)
        if (e.device == device && e.id == id) return &e;
    return nullptr;
}

PutBack put_back(const std::vector<Entry>& entries) {
    PutBack out;
    Record& r = record();
    r.writing = true;
    MixerSystem* s = mixer_system();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Entry& e = *it;
        const std::string what = "control " + std::to_string(e.id) + " (" + e.name + ") of '" + e.product + "'";
        MixerCard* card = s && e.device < s->device_count() ? s->device(e.device) : nullptr;
        const auto place = card ? find_control(card->layout(), e.id) : std::nullopt;
        const MixerControl* c = place ? &control_at(card->layout(), *place).control : nullptr;
        if (!card || card->layout().caps.szPname != e.product || !c || c->dwControlType != e.type ||
            plain(c->szShortName) != e.name) {
            ++out.other_card;
            out.trace.push_back(what + ": not on this system, skipped");
            continue;
        }
        std::vector<int32_t> now;
        if (card->read(*c, now) != mr::Ok || now.size() != e.before.size()) {
            ++out.other_card;
            out.trace.push_back(what + ": could not be read, skipped");
            continue;
        }
        if (now != e.last) {
            ++out.left_changed;
            out.trace.push_back(what + ": changed by someone else since, left as it is");
            continue;
        }
        if (now != e.before && card->write(*c, e.before) != mr::Ok) {
            out.trace.push_back(what + ": could not be written back");
            continue;
        }
        ++out.restored;
    }
    r.writing = false;
    for (const std::string& t : out.trace) std::fprintf(stderr, "TavrixPro: mixer put back: %s\n", t.c_str());
    return out;
}

}  // namespace

namespace restore_hook {

void before_write(MixerCard& card, const MixerControl& control) {
    Record& r = record();
    if (!r.running || r.writing) return;
    const auto device = device_index(card);
    if (!device || find_entry(r, *device, control.dwControlID)) return;
    Entry e;
    e.device = *device;
    e.product = plain(card.layout().caps.szPname);
    e.id = control.dwControlID;
    e.type = control.dwControlType;
    e.name = plain(control.szShortName);
    if (card.read(control, e.before) != mr::Ok) return;
    e.last = e.before;
    r.entries.push_back(std::move(e));
    save(r);  // before the first change reaches the card
}

void after_write(MixerCard& card, const MixerControl& control) {
    Record& r = record();
    if (!r.running || r.writing) return;
    const auto device = device_index(card);
    Entry* e = device ? find_entry(r, *device, control.dwControlID) : nullptr;
    if (!e) return;
    std::vector<int32_t> now;
    if (card.read(control, now) != mr::Ok || now.size() != e->before.size() || now == e->last) return;
    // The file keeps the last values too, so that the next start can tell a control someone
    // else changed after a crash.
    e->last = now;
    save(r);
}

}  // namespace restore_hook

void start_restore_record(const std::filesystem::path& file) {
    Record& r = record();
    r.running = true;
    r.file = file;
    if (!r.entries.empty()) save(r);
}

bool restore_record_running() { return record().running; }

void stop_restore_record() {
    Record& r = record();
    r.running = false;
    r.entries.clear();
}

PutBack put_back_changes() {
    Record& r = record();
    const std::vector<Entry> entries = r.entries;
    const std::filesystem::path file = r.file;
    const bool running = r.running;
    stop_restore_record();
    if (!running) return {};
    PutBack out = put_back(entries);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec) out.problem = "the mixer restore file " + file.string() + " could not be removed: " + ec.message();
    return out;
}

PutBack put_back_from_file(const std::filesystem::path& file) {
    PutBack out;
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = records::read_file_if_exists(file);
    } catch (const std::exception& e) {
        out.problem = "the mixer restore file " + file.string() + " could not be read: " + e.what();
        return out;
    }
    if (!bytes) return out;
    std::string problem;
    const std::vector<Entry> entries = entries_of(std::string(bytes->begin(), bytes->end()), problem);
    out = put_back(entries);
    out.problem = problem;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec && out.problem.empty())
        out.problem = "the mixer restore file " + file.string() + " could not be removed: " + ec.message();
    return out;
}

}  // namespace platform::mixer
