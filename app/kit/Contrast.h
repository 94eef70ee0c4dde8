#pragma once

#include <QColor>

namespace quorvia {

/// The contrast ratio of two colours as the web's accessibility guidelines define it (1 … 21);
/// text needs 4.5 against what it stands on to be read easily.
double contrastRatio(const QColor& a, const QColor& b);

} // namespace quorvia
