/*
 * Turns the text tables into the bytes of a table file and back. Writer and readers share one
 * fixed field order: a field added, moved or dropped in the encoder must change in the record
 * readers too, or everything after it is misread. Saving encodes the whole file in memory before
 * it replaces the old one. Loading runs each block as a guarded step over one reader, so what was
 * read before a failure stays in the tables.
 */
#include "localisation/loc_file.h"

#include <memory>

#include "platform/basic/error.h"
#include "platform/records/ansi_code_page.h"
#include "platform/records/file_replace.h"

namespace localisation {

namespace {

using platform::basic::Error;
using platform::records::RecordReader;
using platform::records::RecordWriter;

// Adds the entry's name to a refused string, so the user learns which text is too long or
// holds a character the code page cannot.
void write_string(RecordWriter& w, const std::string& s, const std::string& where) {
    // A refusal by the code page check or by the writer keeps its error number; only the wording
    // grows, as in "Text 12: ...".
    try {
        platform::records::require_code_page_holds(s, "The text");
        w.write_string(s);
    } catch (const Error& e) {
        throw Error(e.number(), where + ": " + e.what());
    }
}

// Builds the record apart from the table: if a read throws halfway, the caller's assignment never
// happens and the entry stays cleared. An empty record takes 16 bytes: six 2-byte lengths and two
// 2-byte flags.
LocRecord read_loc_record(RecordReader& r) {
    LocRecord rec;
    rec.OrigText = r.read_string();
    rec.ShownText = r.read_string();
    rec.FontName = r.read_string();
    rec.FontSizeText = r.read_string();
    rec.FontBold = r.read_boolean();
    rec.FontItalic = r.read_boolean();
    rec.ControlPath = r.read_string();
    rec.PropertyName = r.read_string();
    return rec;
}

RtfRecord read_rtf_record(RecordReader& r) {
    RtfRecord rec;
    rec.RtfName = r.read_string();
    rec.RtfReserved = r.read_string();
    rec.RtfText = r.read_string();
    return rec;
}

}  // namespace

platform::records::Bytes encode_loc_file(const Ez2Mod& t) {
    RecordWriter w;
    for (int32_t i = 0; i < kLocHeaderCount; ++i) {
        write_string(w, t.LocHeader[i], "Header string " + std::to_string(i));
    }
    for (int32_t i = 0; i < kLocTextCount; ++i) {
        const LocRecord& rec = t.LocTable[i];
        const std::string where = "Text " + std::to_string(i);
        write_string(w, rec.OrigText, where);
        write_string(w, rec.ShownText, where);
        write_string(w, rec.FontName, where);
        write_string(w, rec.FontSizeText, where);
        w.write_i16(rec.FontBold);
        w.write_i16(rec.FontItalic);
        write_string(w, rec.ControlPath, where);
        write_string(w, rec.PropertyName, where);
    }
    for (int32_t i = 0; i < kRtfCount; ++i) {
        const RtfRecord& rec = t.RtfTable[i];
        const std::string where = "Document " + std::to_string(i);
        write_string(w, rec.RtfName, where);
        write_string(w, rec.RtfReserved, where);
        write_string(w, rec.RtfText, where);
    }
    return w.take();
}

std::string load_loc_file(const std::filesystem::path& path, Ez2Mod& t, LocFileReach* reach_out) {
    LocFileReach reach;
    std::string last_error;
    std::unique_ptr<RecordReader> reader;
    // Each step runs even when an earlier one failed; once the reader failed it stays failed.
    auto step = [&](auto&& body) {
        if (!reader) return;
        try {
            body(*reader);
        } catch (const Error& e) {
            last_error = e.what();
            // Without a reader the later steps return at once, so last_error keeps the first
            // failure.
            reader.reset();
        }
    };

    try {
        // The whole path in every failure, so the box that tells it says which file to mend.
        reader = std::make_unique<RecordReader>(platform::records::read_whole_file(path), path.string());
        reach.opened = true;
    } catch (const Error& e) {
        last_error = e.what();
    }

    step([&](RecordReader& r) {
        // Filled apart first: if string 5 cannot be read, strings 0 to 4 are dropped and
        // t.LocHeader is unchanged.
        std::array<std::string, kLocHeaderCount> header;
        for (std::string& s : header) s = r.read_string();
        t.LocHeader = std::move(header);
        reach.header = true;
    });

    // Cleared outside the step, so old texts go even when the file could not be opened.
    t.LocTable.fill({});
    step([&](RecordReader& r) {
        for (LocRecord& rec : t.LocTable) {
            rec = read_loc_record(r);
            // Counted after the assignment: a file that ends inside record 500 gives texts = 500,
            // with records 0 to 499 filled.
            ++reach.texts;
        }
    });

    t.RtfTable.fill({});
    step([&](RecordReader& r) {
        for (RtfRecord& rec : t.RtfTable) {
            rec = read_rtf_record(r);
            ++reach.documents;
        }
    });

    if (reach_out) *reach_out = reach;
    return last_error;
}

std::string save_loc_file(const std::filesystem::path& path, const Ez2Mod& tables) {
    try {
        const platform::records::Bytes bytes = encode_loc_file(tables);
        platform::records::replace_file(path, bytes);
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

}  // namespace localisation
