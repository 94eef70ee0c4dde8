#include "kit/Fonts.h"

#include "kit/FontChoice.h"

#include <QStringList>

namespace quorvia {

void installFontSubstitutions()
{
    // The substitutes are tried in list order, so the preferred one comes first.
    QFont::insertSubstitutions(QStringLiteral("B Nazanin"),
                               {QStringLiteral("Nazli"), QStringLiteral("Noto Naskh Arabic")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    for (const char* family : {"Tahoma", "MS Sans Serif"})
        QFont::insertSubstitutions(QString::fromLatin1(family),
                                   {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Naskh Arabic")});
    QFont::insertSubstitutions(QStringLiteral("Arabic Transparent"),
                               {QStringLiteral("Noto Naskh Arabic"), QStringLiteral("DejaVu Sans")});
}

QString uiFamily()
{
    return QStringLiteral("B Nazanin");
}

QFont uiFont(qreal pointSize)
{
    QFont font(FontChoice::familyFor(uiFamily()));
    font.setPointSizeF(pointSize);
    font.setBold(true);
    // Looked up by the requested family, not by font.family(): FontChoice may already have put an
    // installed family's name there.
    font.setHintingPreference(FontChoice::hintingFor(uiFamily()));
    return font;
}

} // namespace quorvia
