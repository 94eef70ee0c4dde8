#pragma once

#include "report/ReportBand.h"

#include <QImage>
#include <QList>
#include <QString>

namespace quorvia {

/// A report layout made of bands (the detail band "Section1" and the page footer "Section3")
/// holding named elements, and the operations that fill it: bind a data source, set the caption
/// of a label, set the picture of a picture box. The detail band prints once per data-source
/// row, each time on a page of its own with the page footer at the bottom. The values come from
/// the caller only; no element reads the data source.
class ReportTemplate {
public:
    static constexpr char DetailBand[] = "Section1";
    static constexpr char PageFooterBand[] = "Section3";

    ReportTemplate() = default;
    ReportTemplate(const QString& title, const QList<ReportBand>& bands);

    /// The preview window's title.
    const QString& title() const { return m_title; }
    const QList<ReportBand>& bands() const { return m_bands; }
    const ReportBand* band(const QString& name) const;
    const ReportElement* element(const QString& band, const QString& name) const;

    /// Binds the report to a source of `rows` rows.
    void setDataSourceRows(int rows);
    int dataRows() const { return m_rows; }

    /// Sets a label's caption, unchanged. False (and nothing changes) when the band has no label
    /// of that name.
    bool setCaption(const QString& band, const QString& name, const QString& text);
    /// Sets a picture box's picture, stretched over the box when printed. False when the band has
    /// no picture box of that name.
    bool setPicture(const QString& band, const QString& name, const QImage& picture);

    /// The caption of a label, the picture of a picture box; empty for an unknown element.
    QString caption(const QString& band, const QString& name) const;
    QImage picture(const QString& band, const QString& name) const;

private:
    ReportElement* find(const QString& band, const QString& name, ReportElement::Kind kind);

    QString m_title;
    QList<ReportBand> m_bands;
    int m_rows = 0;
};

} // namespace quorvia
