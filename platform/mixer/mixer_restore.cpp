#include "platform/mixer/mixer_restore.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include "platform/mixer/mixer_layout.h"
#include "platform/mixer/mixer_restore_file.h"
#include "platform/mixer/mixer_restore_hook.h"
#include "platform/mixer/mixer_system.h"
#include "platform/records/file_replace.h"

namespace platform::mixer {

namespace {

using Entry = RestoreEntry;

struct Record {
    bool running = false;
    std::filesystem::path file;
    std::vector<Entry> entries;
    bool writing = false;  // putting back: no new entries
    std::string problem;   // the last save's failure
};

Record& record() {
    static Record r;
    return r;
}

std::string plain(std::string s) { return restore_plain(std::move(s)); }

std::optional<uint32_t> device_index(const MixerCard& card) {
    MixerSystem* s = mixer_system();
    if (!s) return std::nullopt;
    for (uint32_t i = 0; i < s->device_count(); ++i)
        if (s->device(i) == &card) return i;
    return std::nullopt;
}

std::function<void(const std::string&)>& problem_listener() {
    static std::function<void(const std::string&)> tell;
    return tell;
}

void save(Record& r) {
    try {
        const std::string text = restore_file_text(r.entries);
        records::replace_file(r.file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        r.problem.clear();
    } catch (const std::exception& e) {
        const bool onset = r.problem.empty();
        r.problem = "the mixer restore file " + r.file.string() + " could not be written: " + e.what();
        // Told once when the failures begin (every change of a control saves again): to the
        // listener, which tells the user, or else on the error stream. Before a listener is
        // there, whoever starts the record asks restore_record_problem().
        if (!onset) return;
        if (problem_listener())
            problem_listener()(restore_problem_message(r.problem));
        else
            std::fprintf(stderr, "TavrixPro: %s\n", restore_problem_message(r.problem).c_str());
    }
}

// Values the record holds as the program's own for the control: as before the first change,
// as after the last write, or as the write under way leaves it.
bool program_values(const Entry& e, const std::vector<int32_t>& v) { return v == e.before || v == e.last || v == e.next; }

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
        // A real card reads and writes only while open (the program's own handles are closed by now).
        struct Opened {
            MixerCard& card;
            bool ok;
            explicit Opened(MixerCard& c) : card(c), ok(c.open() == mr::Ok) {}
            ~Opened() {
                if (ok) card.close();
            }
        } opened(*card);
        std::vector<int32_t> now;
        if (card->read(*c, now) != mr::Ok || now.size() != e.before.size()) {
            ++out.other_card;
            out.trace.push_back(what + ": could not be read, skipped");
            continue;
        }
        if (!raw_values_fit(*c, e.before)) {
            // A damaged file: the card is given only what the device layer would pass.
            out.trace.push_back(what + ": holds values the control cannot take, skipped");
            if (out.problem.empty()) out.problem = "the mixer restore file holds a damaged line";
            continue;
        }
        // A crash can come between a write and the next save: the write under way counts too.
        if (now == e.before) {
            ++out.already_back;
            continue;
        }
        if (!program_values(e, now)) {
            ++out.left_changed;
            out.trace.push_back(what + ": changed by someone else since, left as it is");
            continue;
        }
        if (card->write(*c, e.before) != mr::Ok) {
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

void before_write(MixerCard& card, const MixerControl& control, const std::vector<int32_t>& values) {
    Record& r = record();
    if (!r.running || r.writing) return;
    const auto device = device_index(card);
    if (!device) return;
    Entry* e = find_entry(r, *device, control.dwControlID);
    if (!e) {
        Entry first;
        first.device = *device;
        first.product = plain(card.layout().caps.szPname);
        first.id = control.dwControlID;
        first.type = control.dwControlType;
        first.name = plain(control.szShortName);
        if (card.read(control, first.before) != mr::Ok || first.before.size() != values.size()) return;
        if (first.before == values) return;  // no change yet
        first.last = first.before;
        first.next = values;
        r.entries.push_back(std::move(first));
        save(r);  // the values before, with the first change, before it reaches the card
        return;
    }
    if (values.size() != e->before.size()) return;
    std::vector<int32_t> now;
    if (card.read(control, now) != mr::Ok || now.size() != values.size()) now = e->next;
    if (program_values(*e, now) && program_values(*e, values)) return;  // the file names both already
    // The file names what the card holds now and what comes next, before it comes.
    e->last = std::move(now);
    e->next = values;
    save(r);
}

void after_write(MixerCard& card, const MixerControl& control) {
    Record& r = record();
    if (!r.running || r.writing) return;
    const auto device = device_index(card);
    Entry* e = device ? find_entry(r, *device, control.dwControlID) : nullptr;
    if (!e) return;
    std::vector<int32_t> now;
    if (card.read(control, now) != mr::Ok || now.size() != e->before.size()) return;
    // Mostly the card holds what was written, which the file names already. What a card that
    // rounds its values holds is kept as it reads back, so that the next start can still tell
    // a control someone else changed after a crash.
    if (program_values(*e, now)) return;
    e->last = e->next = now;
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

std::string restore_record_problem() { return record().problem; }

std::string restore_problem_message(const std::string& problem) {
    return "Mixer restore: " + problem + "; after a crash the sound card's mixer will not be put back.";
}

void set_restore_problem_listener(std::function<void(const std::string&)> tell) {
    problem_listener() = std::move(tell);
}

void stop_restore_record() {
    Record& r = record();
    r.running = false;
    r.entries.clear();
    r.problem.clear();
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
    const std::vector<Entry> entries = restore_file_entries(std::string(bytes->begin(), bytes->end()), problem);
    out = put_back(entries);
    if (!problem.empty()) out.problem = problem;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec && out.problem.empty())
        out.problem = "the mixer restore file " + file.string() + " could not be removed: " + ec.message();
    return out;
}

}  // namespace platform::mixer
