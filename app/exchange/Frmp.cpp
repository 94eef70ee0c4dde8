#include "exchange/Frmp.h"

#include "common/Twips.h"
#include "core/AnswerSheetStore.h"
#include "core/AppDir.h"
#include "core/ExchangeSheetImport.h"
#include "core/SubjectLookup.h"
#include "core/SubjectRegistry.h"
#include "core/WholeFileWriter.h"
#include "exchange/ExchangeFileReading.h"
#include "exchange/ExchangeTexts.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "kit/StoreInUse.h"
#include "kit/WindowKit.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvia {

namespace {

using namespace exchange;

constexpr ButtonStyle Buttons{.fontSize = 11, .minimumSize = {0, 32}, .autoDefault = false};

QLabel* caption(const QString& s, QWidget* parent)
{
    auto* label = new QLabel(s, parent);
    label->setFont(uiFont(11));
    return label;
}

// The chosen file replaces the working copy only once it has been copied whole; a copy that
// fails part-way leaves the earlier copy as it was.
bool copyOver(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    WholeFileWriter out(to);
    if (!out.open())
        return false;
    constexpr qint64 BlockSize = 64 * 1024;
    while (!in.atEnd()) {
        const QByteArray block = in.read(BlockSize);
        if (block.isEmpty() || !out.write(block))
            return false;
    }
    return out.commit();
}

// Qt's form of the "name|pattern" filter.
QString dialogFilter()
{
    const QStringList parts = FileFilter.split(u'|');
    return QStringLiteral("%1 (%2)").arg(parts.value(0), parts.value(1));
}

} // namespace

Frmp::Frmp(QWidget* parent) : QDialog(parent)
{
    // No caption of its own.
    setUpWindow(this, {.objectName = QStringLiteral("Frmp"), .fontSize = 11, .flags = ClosableDialogFlags});
    setModal(true);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("SkinLblName"));
    m_name->setFont(uiFont(12));
    m_name->setMinimumHeight(30);
    m_name->setFrameShape(QFrame::StyledPanel);
    m_name->setFrameShadow(QFrame::Sunken);
    m_name->setIndent(6);
    nameRow->addWidget(caption(NameCaption, this));
    nameRow->addWidget(m_name, 1);

    auto* buttons = new QGridLayout;
    buttons->setHorizontalSpacing(8);
    buttons->setVerticalSpacing(8);
    m_chooseSubject = makeButton(QStringLiteral("Print_Btn"), ChooseSubjectCaption, this, Buttons);
    m_chooseFile = makeButton(QStringLiteral("Send_Btn"), ChooseFileCaption, this, Buttons);
    m_save = makeButton(QStringLiteral("Save_Btn"), SaveCaption, this, Buttons);
    m_exit = makeButton(QStringLiteral("Exit_Btn"), ExitCaption, this, Buttons);
    buttons->addWidget(m_chooseSubject, 0, 0);
    buttons->addWidget(m_chooseFile, 0, 1);
    buttons->addWidget(m_save, 1, 0);
    buttons->addWidget(m_exit, 1, 1);
    m_chooseFile->setEnabled(false);
    m_save->setEnabled(false);

    auto* downloadRow = new QHBoxLayout;
    downloadRow->setSpacing(8);
    m_download = new QLineEdit(SubjectEditionDownload, this);
    m_download->setObjectName(QStringLiteral("Text3"));
    m_download->setReadOnly(true);
    m_download->setLayoutDirection(Qt::LeftToRight); // a web address reads left to right
    m_download->setFont(QFont(QStringLiteral("Tahoma"), 9));
    m_download->setCursorPosition(0);
    downloadRow->addWidget(caption(DownloadCaption, this));
    downloadRow->addWidget(m_download, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    layout->addLayout(nameRow);
    layout->addLayout(buttons);
    layout->addStretch(1);
    layout->addLayout(downloadRow);

    connect(m_chooseSubject, &QPushButton::clicked, this, &Frmp::chooseSubject);
    connect(m_chooseFile, &QPushButton::clicked, this, &Frmp::chooseFile);
    connect(m_save, &QPushButton::clicked, this, &Frmp::import);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well

    const QRect place = pxRect(3855, 2820, 6425, 2985);
    move(place.topLeft());
    finishWindow(this, place.size());
    // The working copy's values are read when a file choice needs them: until one, Save is off.
}

QString Frmp::workingCopyPath()
{
    return dataFile(QStringLiteral("Logo.skn"));
}

void Frmp::chooseSubject()
{
    const std::optional<QString> typed = Dialogs::input(this, CodePrompt, CodePromptTitle, QString());
    // A registered subject without an Answer row gets one, holding only its code.
    const SubjectLookup::Result found = StoreInUse::find(this, [&typed] {
        return SubjectLookup::find(typed.value_or(QString()), SubjectLookup::Needs::SubjectRow);
    });
    if (StoreInUse::told(found))
        return;
    if (found.outcome == SubjectLookup::Outcome::NoCode) {
        Dialogs::autoConfirm(this, CodeMissing);
        return;
    }
    if (found.outcome == SubjectLookup::Outcome::NotFound) {
        Dialogs::autoConfirm(this, NoSuchSubject);
        return;
    }
    if (!found.found() || !AnswerSheetStore::addMissingRow(found.code)) {
        m_code.reset();
        m_name->clear();
        m_chooseFile->setEnabled(false);
        m_save->setEnabled(false);
        Dialogs::message(this, SubjectNotReady, MessageTitle, QMessageBox::Critical);
        return;
    }

    m_code = found.code;
    m_unstored = false; // a file must be chosen again for this subject
    const StoreResult<SubjectRecord> subject = SubjectRegistry::readIdentity(found.code);
    m_name->setText(subject ? subject->fName + u' ' + subject->lName : QStringLiteral(" "));
    m_chooseFile->setEnabled(true);
    m_save->setEnabled(false);
}

void Frmp::chooseFile()
{
    const QString chosen = Dialogs::openFileName(this, QString(), QString(), dialogFilter());
    if (chosen.isEmpty()) {
        readWorkingCopy();
        return;
    }
    // Checked before anything is written: a bad file leaves the working copy and the state alone,
    // and so does a reading the user cancelled.
    const std::optional<ExchangeFile> checked = ExchangeFileReading::read(this, chosen);
    if (!checked)
        return;
    if (!checked->isValid()) {
        Dialogs::message(this, checked->problem(), FileTitle, QMessageBox::Warning);
        readWorkingCopy();
        return;
    }
    if (!copyOver(chosen, workingCopyPath())) {
        readWorkingCopy();
        Dialogs::message(this, FileLoadFailed, FileTitle, QMessageBox::Warning);
        return;
    }
    // The working copy holds the bytes just read: its values are the checked ones.
    m_fileValues = checked->responses();
    Dialogs::message(this, FileLoaded, FileTitle, QMessageBox::Information);
    m_save->setEnabled(true);
    m_unstored = true;
}

void Frmp::readWorkingCopy()
{
    const std::optional<ExchangeFile> copy = ExchangeFileReading::read(this, workingCopyPath());
    if (!copy)
        return; // cancelled: the values stay as they were
    if (copy->isValid()) {
        m_fileValues = copy->responses();
        return;
    }
    // Nothing usable to import any more.
    m_fileValues.reset();
    m_save->setEnabled(false);
}

void Frmp::done(int result)
{
    if (m_unstored && m_code && m_fileValues) {
        const auto answer =
            Dialogs::message(this, LeaveUnsavedQuestion, MessageTitle, QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel || answer == QMessageBox::NoButton)
            return;
        if (answer == QMessageBox::Yes && !import())
            return; // the loaded answers stay, to be stored again
    }
    QDialog::done(result);
}

bool Frmp::import()
{
    if (!m_code || !m_fileValues)
        return false;
    // Answers already stored are replaced only when the user says so.
    const StoreResult<bool> answered = ExchangeSheetImport::hasStoredAnswers(*m_code);
    if (answered && *answered &&
        Dialogs::message(this, ReplaceQuestion, MessageTitle, QMessageBox::Question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    const bool stored = ExchangeSheetImport::store(*m_code, *m_fileValues).ok();
    if (stored) {
        m_unstored = false;
        Dialogs::message(this, Saved, MessageTitle, QMessageBox::Warning);
    } else {
        Dialogs::message(this, SaveFailed, MessageTitle, QMessageBox::Critical);
    }
    return stored;
}

} // namespace quorvia
