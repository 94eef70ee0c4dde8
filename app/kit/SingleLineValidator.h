#pragma once

#include <QValidator>

class QLineEdit;

namespace quorvia {

/// The text check of a single-line text box: line breaks, tabs and other control characters,
/// which a paste or a drop may bring, never reach the box; each run of them becomes one space.
class SingleLineValidator : public QValidator {
    Q_OBJECT
public:
    explicit SingleLineValidator(QObject* parent);

    /// Gives the box this check.
    static void install(QLineEdit* box);

    State validate(QString& input, int& pos) const override;
};

} // namespace quorvia
