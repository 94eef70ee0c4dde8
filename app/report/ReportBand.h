#pragma once

#include "report/ReportElement.h"

#include <QList>
#include <QString>

namespace quorvia {

/// A band of a report: a strip of the page holding named elements placed in twips.
struct ReportBand {
    QString name;
    int height = 0; // twips
    QList<ReportElement> elements;

    ReportElement* element(const QString& elementName);
    const ReportElement* element(const QString& elementName) const;
};

} // namespace quorvia
