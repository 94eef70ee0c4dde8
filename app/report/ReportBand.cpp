/*
 * Looks up a band's elements by name, with one template serving both the const and the non-const
 * overload.
 */
#include "report/ReportBand.h"

#include <algorithm>

namespace quorvia {

namespace {

// The return type follows the list: a const list gives a pointer to const. The pointer refers into
// the list and holds until the list is changed.
template <typename List> auto findElement(List& elements, const QString& name) -> decltype(&*elements.begin())
{
    auto it = std::find_if(elements.begin(), elements.end(),
                           [&](const ReportElement& e) { return e.name == name; });
    return it == elements.end() ? nullptr : &*it;
}

} // namespace

ReportElement* ReportBand::element(const QString& elementName)
{
    return findElement(elements, elementName);
}

const ReportElement* ReportBand::element(const QString& elementName) const
{
    return findElement(elements, elementName);
}

} // namespace quorvia
