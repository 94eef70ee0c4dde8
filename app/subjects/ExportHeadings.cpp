/*
 * Fills an export's heading words from the subject texts.
 */
#include "subjects/ExportHeadings.h"

#include "subjects/SubjectTexts.h"

namespace quorvia::subjects {

ExportHeadingTexts exportHeadingTexts()
{
    ExportHeadingTexts texts;
    // The loop reads one heading per identity column; only debug builds check that the counts
    // match.
    Q_ASSERT(ExportIdentityHeadings.size() == IdentityColumnCount);
    for (int i = 0; i < IdentityColumnCount; ++i)
        texts.identity[std::size_t(i)] = ExportIdentityHeadings.at(i);
    texts.itemPrefix = ExportItemHeading;
    return texts;
}

} // namespace quorvia::subjects
