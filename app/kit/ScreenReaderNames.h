#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace quorvia {

/// A label's text as a screen reader should say it: without its colon, the spaces around it,
/// direction marks and a mnemonic's ampersand (" :نام" says "نام").
QString spokenLabel(const QString& text);

/// Makes `label` the label of `box`: its buddy (Alt and the mnemonic reach the box), and the name
/// a screen reader says for both.
void labelBox(QLabel* label, QWidget* box);

} // namespace quorvia
