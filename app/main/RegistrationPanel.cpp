/*
 * Builds the subject registration form and takes one subject from blank fields to the subject
 * registry. The constructor lays the form out once and leaves it hidden; open() readies it for a
 * new subject, so it has to run before each entry. On a save, checkEntries() must pass before a
 * SubjectRecord is filled from the boxes and handed to SubjectRegistry, and a refused record
 * leaves the form open as typed. A successful save and a cancel both end in closeRequested();
 * hiding the panel is left to whoever listens.
 */
#include "main/RegistrationPanel.h"
#include "kit/ScreenReaderNames.h"

#include "core/Digits.h"
#include "core/PersianCalendar.h"
#include "core/SubjectCode.h"
#include "core/SubjectRegistry.h"
#include "core/TextLengths.h"
#include "kit/Dialogs.h"
#include "kit/IdentityValues.h"
#include "kit/KitTexts.h"
#include "kit/NumberKeyFilter.h"
#include "kit/SingleLineValidator.h"
#include "main/MainWindowTexts.h"
#include "main/StoreTexts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvia {

namespace {

// The index is reset after the items are added, because adding items to an empty combo box makes
// the first one current. At index -1 currentText() is empty, which is how checkEntries()
// recognises a list the user left alone.
QComboBox* choiceList(const QString& name, const QStringList& items, const QString& tooltip, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false); // only the listed items
    box->addItems(items);
    box->setCurrentIndex(-1); // nothing chosen until the user chooses
    box->setToolTip(tooltip);
    return box;
}

QLineEdit* textBox(const QString& name, int maxLength, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    SingleLineValidator::install(box, maxLength);
    return box;
}

} // namespace

// The default clock asks the system at each call, not once at construction, so a panel that lives
// for days still stamps the current moment.
RegistrationPanel::RegistrationPanel(QWidget* parent)
    : QFrame(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
    using namespace mainwindow::registration;
    setObjectName(QStringLiteral("Frame10"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    m_code = textBox(QStringLiteral("Text11"), TextLength::Code, this);
    m_fName = textBox(QStringLiteral("Text6"), TextLength::Name, this);
    m_lName = textBox(QStringLiteral("Text4"), TextLength::Name, this);
    m_age = textBox(QStringLiteral("Text5"), 0, this); // digits only, see below
    // Two characters hold the age to 99 at most; which keys get through is the filter's part,
    // below.
    m_age->setMaxLength(2);
    m_marital = choiceList(QStringLiteral("Combo1"), IdentityValues::maritalStatuses(), MaritalPrompt, this);
    m_gender = choiceList(QStringLiteral("Combo2"), IdentityValues::genders(), GenderPrompt, this);
    m_group = choiceList(QStringLiteral("Combo3"), IdentityValues::groups(), QString(), this);
    m_education = textBox(QStringLiteral("Text7"), TextLength::Education, this);
    m_date = textBox(QStringLiteral("Text8"), TextLength::Date, this);
    m_time = textBox(QStringLiteral("Text9"), TextLength::Time, this);
    // The time comes from open() alone and cannot be typed over, while the date box stays
    // editable.
    m_time->setReadOnly(true);

    auto* ageFilter = new NumberKeyFilter(m_age);
    connect(ageFilter, &NumberKeyFilter::rejected, this,
            [this] { Dialogs::autoConfirm(this, mainwindow::DigitsOnly); });

    auto* heading = new QLabel(Heading, this);
    heading->setObjectName(QStringLiteral("Frame10Title"));
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    // Scaled from the label's own font, so the heading follows the application's font size: 10
    // points become 13.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    struct Field {
        const QString& label;
        QWidget* box;
        int row;
        int column;
    };
    // Row and column are those of the label; the box goes one column to the right. The age entry
    // {3, 0} puts its label at (3, 0) and its box at (3, 1), so only 0 and 2 are usable columns
    // here.
    const Field fields[] = {
        {CodeLabel, m_code, 0, 0},   {DateLabel, m_date, 0, 2},       {FNameLabel, m_fName, 1, 0},
        {TimeLabel, m_time, 1, 2},   {LNameLabel, m_lName, 2, 0},     {EducationLabel, m_education, 2, 2},
        {AgeLabel, m_age, 3, 0},     {MaritalLabel, m_marital, 3, 2}, {GenderLabel, m_gender, 4, 0},
        {GroupLabel, m_group, 4, 2},
    };
    for (const Field& f : fields) {
        auto* label = new QLabel(f.label, this);
        labelBox(label, f.box);
        grid->addWidget(label, f.row, f.column);
        grid->addWidget(f.box, f.row, f.column + 1);
        f.box->setMinimumWidth(150);
    }
    // Columns 1 and 3 hold the boxes: they take the spare width, and the labels keep theirs.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(2, 90);

    auto* save = new QPushButton(SaveCaption, this);
    save->setObjectName(QStringLiteral("Command8"));
    auto* cancel = new QPushButton(CancelCaption, this);
    cancel->setObjectName(QStringLiteral("Command10"));
    for (QPushButton* b : {save, cancel})
        b->setMinimumWidth(110);
    connect(save, &QPushButton::clicked, this, &RegistrationPanel::save);
    connect(cancel, &QPushButton::clicked, this, &RegistrationPanel::cancel);

    // Tab goes down the first column, then down the second, then to the buttons.
    const QList<QWidget*> order{m_code, m_fName,     m_lName,   m_age,   m_gender, m_date,
                                m_time, m_education, m_marital, m_group, save,     cancel};
    // Qt takes the tab order pair by pair, so the loop starts at 1 and links each widget to the
    // one before it: 12 widgets make 11 links. A new field needs a place in this list as well as
    // in the grid table.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 18);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    // A child hidden explicitly stays hidden when its window is shown, so the panel first appears
    // through open().
    hide();
}

// The clearing has to come before the stamps and the proposed code, since the loop also empties
// the date, time and code boxes.
void RegistrationPanel::open()
{
    show();
    raise();
    for (QLineEdit* box : {m_code, m_fName, m_lName, m_age, m_education, m_date, m_time})
        box->clear();
    // The lists too: a subject saved without choosing must not get the previous one's values.
    for (QComboBox* list : {m_gender, m_marital, m_group})
        list->setCurrentIndex(-1);
    // The clock is read once, so that date and time belong to the same moment. Two reads around
    // midnight could pair 23:59:59 with the next day's date.
    const QDateTime now = m_clock();
    m_time->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
    m_date->setText(FormatPersianDate(now.date(), 0));
    // The code normally arrives filled in, so typing starts at the first name.
    m_fName->setFocus();
    m_code->setText(proposeCode());
}

// A failed proposal gives no message here. If the code box is still empty at the save,
// checkEntries() asks for a code.
QString RegistrationPanel::proposeCode()
{
    const StoreResult<QString> code = SubjectRegistry::proposeCode();
    return code ? *code : QString(); // no proposal: the user types a code
}

// Reports the first empty entry in the order of the table and leaves the others for the next save.
// With last name and age both empty, only the last name is asked for and gets the focus.
bool RegistrationPanel::checkEntries()
{
    struct Check {
        QString text;
        const QString& message;
        QWidget* focus;
    };
    const Check checks[] = {
        {m_code->text(), mainwindow::registration::CodeMissing, m_code},
        {m_fName->text(), mainwindow::registration::FNameMissing, m_fName},
        {m_lName->text(), mainwindow::registration::LNameMissing, m_lName},
        {m_gender->currentText(), mainwindow::registration::GenderMissing, m_gender},
        {m_age->text(), mainwindow::registration::AgeMissing, m_age},
        {m_marital->currentText(), mainwindow::registration::MaritalMissing, m_marital},
        {m_group->currentText(), mainwindow::registration::GroupMissing, m_group},
        {m_education->text(), mainwindow::registration::EducationMissing, m_education},
    };
    for (const Check& c : checks) {
        if (c.text.isEmpty()) {
            Dialogs::autoConfirm(this, c.message);
            c.focus->setFocus();
            return false;
        }
    }
    return true;
}

void RegistrationPanel::save()
{
    // The code is shown in its one form, the form it is stored in, so that a look-alike typing
    // of it finds the subject.
    const QString typedCode = m_code->text();
    m_code->setText(normalizeSubjectCode(typedCode));
    if (!checkEntries())
        return;
    SubjectRecord subject;
    subject.code = typedCode;
    subject.fName = m_fName->text();
    subject.lName = m_lName->text();
    // The record carries the age in ASCII digits whichever digits the box shows: ۲۵ goes in as 25.
    subject.sen = toAsciiDigits(m_age->text());
    subject.taahol = m_marital->currentText();
    subject.jens = m_gender->currentText();
    subject.group = m_group->currentText();
    subject.tahsil = m_education->text();
    subject.date = m_date->text();
    subject.time = m_time->text();
    const StoreResult<QString> registered = SubjectRegistry::registerSubject(subject);
    // The user can cure both of these by changing the code, so they are told apart from storage
    // trouble. NoCode gives the same message as an empty code box in checkEntries().
    if (registered.failedWith(FailureKind::Duplicate) || registered.failedWith(FailureKind::NoCode)) {
        Dialogs::autoConfirm(this, registered.failedWith(FailureKind::NoCode)
                                       ? mainwindow::registration::CodeMissing
                                       : mainwindow::registration::CodeTaken);
        return;
    }
    if (!registered) {
        // The panel stays open with everything typed, to be saved again.
        const QString& text = registered.failedWith(FailureKind::InUse)        ? kit::DatabaseInUse
                              : registered.failedWith(FailureKind::ReadFailed) ? kit::DatabaseReadFailed
                                                                               : storetexts::StoreFailed;
        Dialogs::message(this, text, kit::MessageTitle, QMessageBox::Warning);
        return;
    }
    // Reached only once the subject is registered; each failure above has returned with the form
    // still open.
    emit closeRequested();
}

// Stores nothing. What was typed stays in the hidden boxes until the next open() clears it.
void RegistrationPanel::cancel()
{
    emit closeRequested();
}

} // namespace quorvia
