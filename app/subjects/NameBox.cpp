#include "subjects/NameBox.h"

#include "subjects/LetterForms.h"
#include "subjects/NameListModel.h"

#include <QCompleter>
#include <QLineEdit>

namespace quorvia {

namespace {

// Matches the typed text in its folded form against the names' folded forms.
class FoldingCompleter : public QCompleter {
public:
    using QCompleter::QCompleter;
    QStringList splitPath(const QString& path) const override { return {LetterForms::fold(path)}; }
    // The name goes into the box as the list shows it, not in its folded form.
    QString pathFromIndex(const QModelIndex& index) const override
    {
        return index.data(Qt::DisplayRole).toString();
    }
};

} // namespace

NameBox::NameBox(NameListModel* names, QWidget* parent) : QComboBox(parent), m_names(names)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(15);
    // With a placeholder, names arriving in the list never become the box's text by themselves.
    setPlaceholderText(QStringLiteral(" "));
    setModel(names);
    // A popup of the names that begin with the typed text; the box keeps exactly what was typed,
    // so that a partial name is searched as typed.
    auto* completer = new FoldingCompleter(names, this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCompletionRole(NameListModel::FoldedRole);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setModelSorting(QCompleter::UnsortedModel);
    setCompleter(completer);
    connect(lineEdit(), &QLineEdit::textEdited, names, &NameListModel::ensureLoaded);
}

void NameBox::showPopup()
{
    m_names->ensureLoaded();
    QComboBox::showPopup();
}

} // namespace quorvia
