/*
 * Turns the settings record into the bytes of TVX.INI and back, field by field, in one order that
 * reader and writer must share. A failed read is told in the result, while a failed write raises
 * its error to the caller.
 */
#include "mainwindow/sys_set_file.h"

#include "platform/basic/error.h"
#include "platform/records/file_replace.h"
#include "platform/records/record_reader.h"
#include "platform/records/record_writer.h"

namespace mainwindow {

SysSetRead read_sys_set(const std::filesystem::path& folder) {
    SysSetRead result;
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = platform::records::read_file_if_exists(folder / kSysSetFileName);
    } catch (const platform::basic::Error& e) {
        // A file that is there but cannot be read counts as damaged, not as missing.
        result.outcome = SysSetRead::Outcome::Damaged;
        result.problem = e.what();
        return result;
    }
    if (!bytes) return result;
    try {
        platform::records::RecordReader r(std::move(*bytes), kSysSetFileName);
        // Filled apart from the result, so a throw half way leaves result.record zero.
        programstate::SysSetRecord rec;
        rec.TestMode = r.read_i32();
        rec.RevPolarity = r.read_boolean();
        rec.Reserved1 = r.read_i16();
        rec.ActorSet = r.read_i16();
        for (std::string& s : rec.Reserved2) s = r.read_string();
        rec.VornOn = r.read_boolean();
        rec.Reserved3 = r.read_string();
        result.record = rec;
        result.outcome = SysSetRead::Outcome::Read;
    } catch (const platform::basic::Error& e) {
        result.outcome = SysSetRead::Outcome::Damaged;
        result.problem = e.what();
    }
    return result;
}

std::vector<uint8_t> sys_set_bytes(const programstate::SysSetRecord& record) {
    platform::records::RecordWriter w;
    w.write_i32(record.TestMode);
    w.write_i16(record.RevPolarity);
    w.write_i16(0);
    w.write_i16(record.ActorSet);
    // An empty string is 2 bytes: 4 + 2 + 2 + 2 + 5 * 2 + 2 + 2 = 24.
    for (int i = 0; i < 5; ++i) w.write_string("");
    w.write_i16(record.VornOn);
    w.write_string("");
    return w.take();
}

void write_sys_set(const std::filesystem::path& folder, const programstate::SysSetRecord& record) {
    // Encoded in full before the file is touched.
    const std::vector<uint8_t> bytes = sys_set_bytes(record);
    platform::records::replace_file(folder / kSysSetFileName, bytes);
}

}  // namespace mainwindow
