/*
 * Builds the single shared instance on the first call; later calls return it.
 */
#include "analysis/analysis_shared.h"

namespace analysis {

AnalysisShared& shared() {
    static AnalysisShared s;
    return s;
}

}  // namespace analysis
