/*
 * Finds bands and elements by exact name and writes captions and pictures into them. The setters
 * go through find(), which also checks the element's kind, so a picture box never receives a
 * caption; the getters go through element() and answer an empty value on a miss. Where names
 * repeat, the first matching band is used.
 */
#include "report/ReportTemplate.h"

#include <algorithm>

namespace quorvia {

ReportTemplate::ReportTemplate(const QString& title, const QList<ReportBand>& bands)
    : m_title(title), m_bands(bands)
{
}

const ReportBand* ReportTemplate::band(const QString& name) const
{
    // The returned pointer leads into m_bands, so it must not outlive this template.
    for (const ReportBand& b : m_bands) {
        if (b.name == name)
            return &b;
    }
    return nullptr;
}

const ReportElement* ReportTemplate::element(const QString& band, const QString& name) const
{
    const ReportBand* b = this->band(band);
    return b ? b->element(name) : nullptr;
}

void ReportTemplate::setDataSourceRows(int rows)
{
    // A negative count is stored as 0.
    m_rows = std::max(0, rows);
}

ReportElement* ReportTemplate::find(const QString& band, const QString& name, ReportElement::Kind kind)
{
    // Non-const iteration detaches the shared list, so writing here leaves copies of this template
    // alone.
    for (ReportBand& b : m_bands) {
        if (b.name != band)
            continue;
        ReportElement* e = b.element(name);
        // A name found with another kind gives null; later bands are not tried.
        return e && e->kind == kind ? e : nullptr;
    }
    return nullptr;
}

bool ReportTemplate::setCaption(const QString& band, const QString& name, const QString& text)
{
    ReportElement* e = find(band, name, ReportElement::Kind::Label);
    if (!e)
        return false;
    e->caption = text;
    return true;
}

bool ReportTemplate::setPicture(const QString& band, const QString& name, const QImage& picture)
{
    ReportElement* e = find(band, name, ReportElement::Kind::Picture);
    if (!e)
        return false;
    e->picture = picture;
    return true;
}

QString ReportTemplate::caption(const QString& band, const QString& name) const
{
    const ReportElement* e = element(band, name);
    return e && e->kind == ReportElement::Kind::Label ? e->caption : QString();
}

QImage ReportTemplate::picture(const QString& band, const QString& name) const
{
    const ReportElement* e = element(band, name);
    return e && e->kind == ReportElement::Kind::Picture ? e->picture : QImage();
}

} // namespace quorvia
