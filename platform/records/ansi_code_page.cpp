/*
 * Converts between UTF-8 and the code page in use through iconv, and finds the characters that
 * would be lost. The setting is a name behind a mutex plus a generation counter; each thread keeps
 * its own converter pair and reopens it when its generation differs. convert asks a callback what
 * to do where iconv stops: to_ansi and from_ansi write a replacement, while lacking_characters
 * notes the place for first_character_lacking and fit_to_code_page. Pure ASCII text skips iconv
 * and comes back unchanged.
 */
#include "platform/records/ansi_code_page.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/basic/error.h"

namespace platform::records {

namespace {

std::mutex setting_mutex;
std::string setting_name = kDefaultAnsiCodePage;  // guarded by setting_mutex
// Starts at 1 while a thread's Converters start at 0, so the first use opens the converters.
std::atomic<uint64_t> setting_generation{1};

bool is_ascii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence at p (0 when malformed) and its code point.
size_t utf8_sequence(const unsigned char* p, size_t left, uint32_t& cp) {
    const unsigned char c = p[0];
    size_t n = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop reads on, so a sequence cut off at the end counts as malformed and
    // no byte past the text is read.
    if (n > left) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    return n;
}

iconv_t open_converter(const std::string& to, const std::string& from) {
    return iconv_open(to.c_str(), from.c_str());
}

// One pair of converters per thread, reopened when the setting changes.
struct Converters {
    uint64_t generation = 0;
    iconv_t encode = reinterpret_cast<iconv_t>(-1);  // UTF-8 -> ANSI
    iconv_t decode = reinterpret_cast<iconv_t>(-1);  // ANSI -> UTF-8

    ~Converters() { close(); }
    void close() {
        if (encode != reinterpret_cast<iconv_t>(-1)) iconv_close(encode);
        if (decode != reinterpret_cast<iconv_t>(-1)) iconv_close(decode);
        encode = decode = reinterpret_cast<iconv_t>(-1);
    }
    void refresh() {
        // The counter is read before the name. If the setting changes in between, the converters
        // get the newer name under the older number, and the next refresh just reopens them. Read
        // the other way round, an old name could stay in use under the new number.
        const uint64_t now = setting_generation.load(std::memory_order_acquire);
        if (now == generation) return;
        std::string name;
        {
            std::lock_guard lock(setting_mutex);
            name = setting_name;
        }
        close();
        encode = open_converter(name, "UTF-8");
        decode = open_converter("UTF-8", name);
        if (encode == reinterpret_cast<iconv_t>(-1) || decode == reinterpret_cast<iconv_t>(-1)) {
            close();
            basic::raise(basic::err::InvalidProcedureCall, "Code page " + name + " is not available");
        }
        generation = now;
    }
};

Converters& converters() {
    // One per thread, since an iconv handle carries conversion state and must not be used by two
    // threads at once.
    thread_local Converters c;
    c.refresh();
    return c;
}

// Runs iconv over the whole input; on a byte sequence it cannot convert, on_bad appends a
// replacement to out and returns how many input bytes to skip.
template <class OnBad>
std::string convert(iconv_t cd, std::string_view input, OnBad on_bad) {
    std::string out;
    out.reserve(input.size() * 2);
    // A call without input puts the converter back in its initial state; it is reused, and the
    // text before may have left it in another.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t in_left = input.size();
    char buffer[1024];
    while (in_left > 0) {
        char* dst = buffer;
        size_t dst_left = sizeof buffer;
        const size_t rc = iconv(cd, &in, &in_left, &dst, &dst_left);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (rc != static_cast<size_t>(-1)) continue;
        // The 1024-byte buffer is full: its bytes are already in out, and iconv has moved in
        // forward, so the next round goes on from there.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a sequence cut off at the end): replace and go on.
        const size_t skip = on_bad(reinterpret_cast<const unsigned char*>(in), in_left, out);
        in += skip;
        // The skip must be at least 1 and at most in_left: 0 would repeat the same failure
        // forever, and more would wrap in_left around.
        in_left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    // A stateful encoding may need closing bytes to return to its initial state; this call writes
    // them.
    iconv(cd, nullptr, nullptr, &dst, &dst_left);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    return out;
}

}  // namespace

bool code_page_available(const std::string& name) {
    iconv_t probe_encode = open_converter(name, "UTF-8");
    iconv_t probe_decode = open_converter("UTF-8", name);
    const bool ok = probe_encode != reinterpret_cast<iconv_t>(-1) &&
                    probe_decode != reinterpret_cast<iconv_t>(-1);
    if (probe_encode != reinterpret_cast<iconv_t>(-1)) iconv_close(probe_encode);
    if (probe_decode != reinterpret_cast<iconv_t>(-1)) iconv_close(probe_decode);
    return ok;
}

std::string code_page_name(int32_t number) {
    const bool windows = number == 874 || (number >= 1250 && number <= 1258);
    return (windows ? "WINDOWS-" : "CP") + std::to_string(number);
}

int32_t ansi_code_page_number() {
    const std::string name = ansi_code_page();
    // For "WINDOWS-1252" the last non-digit stands at 7, so digits is 8 and four digits remain.
    // For a name of digits alone the search gives npos, and adding 1 wraps it to 0, so the whole
    // name is the number.
    const size_t digits = name.find_last_not_of("0123456789") + 1;
    if (digits >= name.size() || name.size() - digits > 5) return 0;
    return std::stoi(name.substr(digits));
}

void set_ansi_code_page(const std::string& name) {
    if (!code_page_available(name))
        basic::raise(basic::err::InvalidProcedureCall, "Code page " + name + " is not available");
    std::lock_guard lock(setting_mutex);
    setting_name = name;
    // Raised after the name is stored and under the same lock, so a thread that sees the new
    // number finds the new name.
    setting_generation.fetch_add(1, std::memory_order_release);
}

std::string ansi_code_page() {
    std::lock_guard lock(setting_mutex);
    return setting_name;
}

std::string to_ansi(std::string_view utf8) {
    if (is_ascii(utf8)) return std::string(utf8);
    return convert(converters().encode, utf8,
                   [](const unsigned char* p, size_t left, std::string& out) -> size_t {
                       uint32_t cp = 0;
                       // n is 0 for a malformed byte, which is skipped alone and gives one "?"; a
                       // whole character of three bytes also gives just one.
                       const size_t n = utf8_sequence(p, left, cp);
                       // The control characters 0x80..0x9F stand for bytes that the code page
                       // leaves undefined (see from_ansi): give the byte back.
                       out += (n != 0 && cp >= 0x80 && cp <= 0x9F) ? static_cast<char>(cp) : '?';
                       return n == 0 ? 1 : n;
                   });
}

namespace {

// A character of a UTF-8 text that the code page in use cannot hold: where it stands, its
// length, and the character (U+FFFD for a malformed byte).
struct Lacking {
    size_t at = 0;
    size_t length = 0;
    std::string character;
};

std::vector<Lacking> lacking_characters(std::string_view utf8) {
    std::vector<Lacking> lacking;
    if (is_ascii(utf8)) return lacking;
    // Runs a full conversion for the sake of its callback; the converted bytes are thrown away.
    convert(converters().encode, utf8, [&](const unsigned char* p, size_t left, std::string&) -> size_t {
        uint32_t cp = 0;
        const size_t n = utf8_sequence(p, left, cp);
        // The control characters 0x80..0x9F are bytes the code page leaves undefined: held.
        if (!(n != 0 && cp >= 0x80 && cp <= 0x9F))
            lacking.push_back({size_t(reinterpret_cast<const char*>(p) - utf8.data()), n == 0 ? 1 : n,
                               n == 0 ? std::string("\xEF\xBF\xBD") : std::string(reinterpret_cast<const char*>(p), n)});
        return n == 0 ? 1 : n;
    });
    return lacking;
}

}  // namespace

std::optional<std::string> first_character_lacking(std::string_view utf8) {
    std::vector<Lacking> lacking = lacking_characters(utf8);
    if (lacking.empty()) return std::nullopt;
    return std::move(lacking.front().character);
}

CodePageFit fit_to_code_page(std::string_view utf8) {
    CodePageFit fit;
    size_t from = 0;
    for (Lacking& l : lacking_characters(utf8)) {
        // Copies the held text since the last lacking character. With U+0416 between "a" and "b"
        // under WINDOWS-1252, at is 1 and length 2: "a" is copied, "?" added, from becomes 3, and
        // "b" follows after the loop.
        fit.text.append(utf8.substr(from, l.at - from));
        fit.text += kReplacementCharacter;
        from = l.at + l.length;
        if (std::find(fit.lacking.begin(), fit.lacking.end(), l.character) == fit.lacking.end())
            fit.lacking.push_back(std::move(l.character));
    }
    if (from == 0) {
        fit.text = std::string(utf8);
        return fit;
    }
    fit.text.append(utf8.substr(from));
    return fit;
}

void require_code_page_holds(std::string_view utf8, const std::string& field) {
    if (const std::optional<std::string> c = first_character_lacking(utf8))
        basic::raise(basic::err::InvalidProcedureCall, field + " holds \"" + *c + "\", which code page " +
                                                           std::to_string(ansi_code_page_number()) + " cannot hold");
}

bool is_valid_utf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;  // overlong below U+0800
            if (c == 0xED) hi = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;  // overlong below U+10000
            if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
        } else {
            return false;  // a continuation byte, C0, C1 or F5 to FF
        }
        // The length is tested first, so p[i + 1] is read only when the whole sequence is there.
        // ED A0 80, a surrogate, fails because A0 is above hi, here 9F.
        if (n - i < len || p[i + 1] < lo || p[i + 1] > hi) return false;
        for (std::size_t k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

std::string from_ansi(std::string_view ansi) {
    if (is_ascii(ansi)) return std::string(ansi);
    return convert(converters().decode, ansi,
                   [](const unsigned char* p, size_t, std::string& out) -> size_t {
                       // An undefined byte 0x81 becomes U+0081, written as C2 81, which to_ansi
                       // turns back into 0x81. A rejected byte above 0x9F becomes U+FFFD, and its
                       // own value is lost.
                       append_utf8(out, p[0] <= 0x9F ? p[0] : 0xFFFD);
                       return 1;
                   });
}

}  // namespace platform::records
