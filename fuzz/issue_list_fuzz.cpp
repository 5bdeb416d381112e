// An ".ISL" issue list as the issue-list editor opens it; a list it takes must write back
// to the same bytes' reading.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "mainwindow/issue_list.h"
#include "platform/basic/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mainwindow::IssueListRecord r;
    try {
        r = mainwindow::read_issue_list(std::vector<uint8_t>(data, data + size), "fuzz.ISL");
    } catch (const platform::basic::Error&) {
        return 0;  // a clean refusal
    }
    const mainwindow::IssueListRecord again =
        mainwindow::read_issue_list(mainwindow::issue_list_bytes(r), "again.ISL");
    if (again.Count != r.Count || again.Items != r.Items) std::abort();
    return 0;
}
