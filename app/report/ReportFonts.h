#pragma once

#include "report/ReportElement.h"

// The fonts of the printed reports. "B Nazanin" and "Arial" are mapped to installed families by
// the program's font substitutions.

namespace quorvia::reportfonts {

inline ReportFont clinicName()
{
    return {QStringLiteral("B Nazanin"), 14, true};
}
inline ReportFont title()
{
    return {QStringLiteral("B Nazanin"), 14, true};
}
inline ReportFont caption()
{
    return {QStringLiteral("B Nazanin"), 10, true};
}
inline ReportFont value()
{
    return {QStringLiteral("B Nazanin"), 10, false};
}
inline ReportFont score()
{
    return {QStringLiteral("Arial"), 12, true};
}
inline ReportFont tableCaption()
{
    return {QStringLiteral("B Nazanin"), 9, true};
}
// The score sheet's scale captions: its longest wording has to fit a 2124-twip cell.
inline ReportFont sheetCaption()
{
    return {QStringLiteral("B Nazanin"), 8.5, false};
}
inline ReportFont itemList()
{
    return {QStringLiteral("Arial"), 10, false};
}
inline ReportFont footer()
{
    return {QStringLiteral("B Nazanin"), 10, false};
}
inline ReportFont contact()
{
    return {QStringLiteral("Arial"), 8, false};
}

} // namespace quorvia::reportfonts
