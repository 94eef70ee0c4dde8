/*
 * Runs the scoring window: a typed code selects a subject, whose scores are computed from the
 * answers, shown, stored in the subject's row, and then offered for the chart and the printed
 * sheet. selectSubject() does its lookups and the verification check first and only then replaces
 * the members, which the other actions read. m_row is the row as last read or stored, m_scores the
 * values to store, m_summary the values to show. Conflicts with other workstations are settled in
 * storeSubject(). m_ready admits one print per selection.
 */
#include "scoring/FrmkLID.h"

#include "answersheet/SecondEntry.h"
#include "common/Twips.h"
#include "core/AnswerSheetStore.h"
#include "core/ClinicOptionsStore.h"
#include "core/ClinicSettingsStore.h"
#include "core/SheetVerificationStore.h"
#include "core/SubjectLookup.h"
#include "core/TextLengths.h"
#include "kit/ChangedElsewhere.h"
#include "kit/Dialogs.h"
#include "kit/IdentityValues.h"
#include "kit/KitTexts.h"
#include "kit/ScreenPlacement.h"
#include "kit/ScreenReaderNames.h"
#include "kit/ShownText.h"
#include "kit/SingleLineValidator.h"
#include "kit/StoreInUse.h"
#include "kit/VerificationMark.h"
#include "kit/WindowKit.h"
#include "report/ChartInput.h"
#include "report/Frm3.h"
#include "report/ReportPreview.h"
#include "report/ScoreSheetPrint.h"
#include "scoring/ScoringTexts.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace quorvia {

namespace {

using namespace scoring;

// Makes a framed panel that starts hidden; computeAndStore() shows both panels once a subject has
// been selected.
QFrame* hiddenPanel(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    QSizePolicy policy = frame->sizePolicy();
    policy.setRetainSizeWhenHidden(true); // the buttons below keep their place
    frame->setSizePolicy(policy);
    frame->hide();
    return frame;
}

constexpr ButtonStyle Buttons{.minimumSize = {150, 40}};

} // namespace

FrmkLID::FrmkLID(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(this, {.objectName = QStringLiteral("FrmkLID"),
                       .title = WindowCaption,
                       .fontSize = 11,
                       .flags = MinimizableWindowFlags});
    // Closing destroys the window and its child widgets, so pointers to it must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    buildUi();
    placeOnScreen(this, pxPoint(2340, 765));
    finishWindow(this, QSize(846, 600)); // fits a 1024 × 768 screen at its place
}

void FrmkLID::buildUi()
{
    m_identityPanel = buildIdentityPanel();
    m_scorePanel = buildScorePanel();

    m_print = makeButton(QStringLiteral("Command6"), PrintCaption, this, Buttons);
    m_chartButton = makeButton(QStringLiteral("Cmdprof2"), ChartCaption, this, Buttons);
    auto* select = makeButton(QStringLiteral("Command1"), SelectCaption, this, Buttons);
    auto* exit = makeButton(QStringLiteral("Command4"), ExitCaption, this, Buttons);
    // There is nothing to print or chart yet; selectSubject() enables both buttons once it has a
    // subject.
    m_print->setEnabled(false);
    m_chartButton->setEnabled(false);
    connect(m_print, &QPushButton::clicked, this, &FrmkLID::printScoreSheet);
    connect(m_chartButton, &QPushButton::clicked, this, &FrmkLID::openChart);
    connect(select, &QPushButton::clicked, this, &FrmkLID::selectSubject);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    // A plain QWidget does not react to Escape by itself. The shortcut clicks the exit button, so
    // both ways of leaving run the same close.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, exit, &QPushButton::click);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(select);
    buttons->addWidget(m_chartButton);
    buttons->addWidget(m_print);
    buttons->addStretch();
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    layout->addWidget(m_identityPanel);
    layout->addWidget(m_scorePanel, 1);
    layout->addLayout(buttons);
}

// Builds the identity boxes from one table and records each with its record field in m_identity,
// in table order. The fixed indexes used further down depend on that order, so a row inserted into
// the table shifts them.
QFrame* FrmkLID::buildIdentityPanel()
{
    QFrame* panel = hiddenPanel(QStringLiteral("Frame5"), this);
    struct Field {
        QLatin1StringView column; // the box's name, and what its length is bound by
        // The pointer to member lets showIdentity(), subject() and storeSubject() move values
        // between boxes and records in one loop.
        QString SubjectRecord::*field;
        const QString& label;
        int row;
        // Each pair takes two grid columns, label then box: pair 3 uses columns 6 and 7.
        int pair;
    };
    using R = SubjectRecord;
    static const Field fields[] = {
        {QLatin1StringView("Code"), &R::code, CodeLabel, 0, 0},
        {QLatin1StringView("FName"), &R::fName, FNameLabel, 0, 1},
        {QLatin1StringView("LName"), &R::lName, LNameLabel, 0, 2},
        {QLatin1StringView("Jens"), &R::jens, JensLabel, 0, 3},
        {QLatin1StringView("Sen"), &R::sen, SenLabel, 0, 4},
        {QLatin1StringView("Taahol"), &R::taahol, TaaholLabel, 1, 0},
        {QLatin1StringView("Tahsil"), &R::tahsil, TahsilLabel, 1, 1},
        {QLatin1StringView("Date"), &R::date, DateLabel, 1, 2},
        {QLatin1StringView("Time"), &R::time, TimeLabel, 1, 3},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(10);
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const Field& f = fields[i];
        const QString column(f.column);
        auto* box = new QLineEdit(panel);
        box->setObjectName(column);
        SingleLineValidator::install(box, TextLength::ofIdentity(column));
        auto* label = new QLabel(f.label, panel);
        labelBox(label, box);
        grid->addWidget(label, f.row, f.pair * 2);
        grid->addWidget(box, f.row, f.pair * 2 + 1);
        m_identity[i] = {f.field, box};
    }
    // The code joins the IDE row to the Answer row: changing it here would split them.
    m_identity[0].box->setReadOnly(true);
    // Index 4 is the Sen box, which takes at most three characters.
    m_identity[4].box->setMaxLength(3);
    // Every value a subject's identity takes from the registration lists, and the education
    // clinics type most, shows whole.
    IdentityValues::fitBox(m_identity[3].box, IdentityValues::genders());
    IdentityValues::fitBox(m_identity[5].box, IdentityValues::maritalStatuses());
    IdentityValues::fitBox(m_identity[6].box, IdentityValues::commonEducation());
    for (int pair = 0; pair < 5; ++pair)
        grid->setColumnStretch(pair * 2 + 1, 1);

    auto* save = new QPushButton(SaveChangesCaption, panel);
    save->setObjectName(QStringLiteral("Command3"));
    save->setMinimumSize(140, 36);
    connect(save, &QPushButton::clicked, this, &FrmkLID::saveChanges);
    // The second row has only four label and box pairs, so the button takes the fifth pair's
    // columns, 8 and 9.
    grid->addWidget(save, 1, 8, 1, 2);

    // Whether the sheet was typed twice, beside the subject it belongs to.
    m_verification = new QLabel(panel);
    m_verification->setObjectName(QStringLiteral("Verification"));
    grid->addWidget(m_verification, 2, 0, 1, 10);

    panel->setLayout(grid);
    return panel;
}

QFrame* FrmkLID::buildScorePanel()
{
    QFrame* panel = hiddenPanel(QStringLiteral("Frame1"), this);
    auto* grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // Scales 0 … 7 down the right-hand column, 8 … 14 down the left-hand one.
    for (const ScaleInfo& scale : ScaleTable()) {
        // Scale 10 goes to row 2 with its caption in column 3 and its box in column 4; column 2 is
        // the gap between the halves. The index also selects the slot in m_scoreBoxes, so it must
        // stay below ScaleCount.
        const int k = scale.index;
        const int row = k < 8 ? k : k - 8;
        const int column = k < 8 ? 0 : 3;
        auto* caption = new QLabel(scale.caption.toString(), panel);
        auto* box = new QLineEdit(panel);
        box->setObjectName(scale.scoreColumn.toString());
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(60);
        labelBox(caption, box);
        grid->addWidget(caption, row, column);
        grid->addWidget(box, row, column + 1);
        m_scoreBoxes[k] = box;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(2, 30);
    grid->setColumnStretch(3, 1);

    // How the sheet was answered, under the scores: the numbers, then the warning when it is unfit.
    m_unansweredCount = new QLabel(panel);
    m_unansweredCount->setObjectName(QStringLiteral("UnansweredCount"));
    m_longestRun = new QLabel(panel);
    m_longestRun->setObjectName(QStringLiteral("LongestRun"));
    m_sheetWarning = new QLabel(panel);
    m_sheetWarning->setObjectName(QStringLiteral("SheetWarning"));
    m_sheetWarning->setWordWrap(true);
    m_sheetWarning->setStyleSheet(
        QStringLiteral("QLabel#SheetWarning { color: #b00000; font-weight: bold; }"));
    // Shown by showResponseCheck() only when the sheet breaks one of the limits.
    m_sheetWarning->hide();
    grid->addWidget(m_unansweredCount, 8, 0, 1, 2);
    grid->addWidget(m_longestRun, 8, 3, 1, 2);
    grid->addWidget(m_sheetWarning, 9, 0, 1, 5);
    return panel;
}

// Keeps the data for later use: a chart window that is already open receives it at the next
// openChart(), the score sheet at the next print.
void FrmkLID::setClinicData(const ClinicData& clinic)
{
    m_clinic = clinic;
}

// A failed read yields default settings, so printing goes on with those instead of stopping.
ClinicSettings FrmkLID::clinicSettings()
{
    const StoreResult<ClinicSettings> read = ClinicSettingsStore::read();
    return read.ok() ? read.value() : ClinicSettings{};
}

// Reads the boxes, not m_row, so edits that have not been stored yet are included in the chart and
// the printed sheet.
SubjectRecord FrmkLID::subject() const
{
    SubjectRecord r;
    for (const IdentityBox& field : m_identity)
        r.*field.field = field.box->text();
    r.group = m_group;
    // An empty score box becomes an invalid QVariant, which keeps "no score" distinct from an
    // empty text.
    for (int k = 0; k < ScaleCount; ++k)
        r.scores[k] = m_scoreBoxes[k]->text().isEmpty() ? QVariant() : QVariant(m_scoreBoxes[k]->text());
    return r;
}

// Takes the identity from the boxes but the scores and the list in the note from m_summary, so all
// the scores come from the last selection.
ChartInput FrmkLID::chartInput() const
{
    const SubjectRecord s = subject();
    ChartInput input;
    input.scores = m_summary.scores;
    input.code = m_code;
    input.nameLine = s.fName + QLatin1Char(' ') + s.lName;
    input.age = s.sen;
    input.marital = s.taahol;
    input.gender = s.jens;
    input.education = s.tahsil;
    input.group = s.group;
    input.date = s.date;
    input.note = HighResponsesNote + QStringLiteral("\r\n") + m_summary.highList;
    return input;
}

// Loads a subject and its answers, checks that the sheet may be scored, then shows and stores the
// result. Each failure returns before the first member is assigned, so the previous subject stays
// selected and on display.
void FrmkLID::selectSubject()
{
    // A cancelled prompt becomes an empty string and is handled like one left blank.
    const QString typed = Dialogs::input(this, CodePrompt, CodePromptTitle).value_or(QString());
    // Stays empty unless the lookup finds the code, which is why it is tested before its value is
    // used.
    std::optional<StoreResult<ScoringSubject>> loaded;
    const SubjectLookup::Result found = StoreInUse::find(this, [&] {
        SubjectLookup::Result lookedUp = SubjectLookup::find(typed, SubjectLookup::Needs::AnswerRow);
        if (lookedUp.found())
            loaded = ScoringStore::load(lookedUp.code);
        // The answers' read after the lookup fails as the lookup would: the subject is there.
        if (loaded && loaded->failedWith(FailureKind::InUse))
            lookedUp.outcome = SubjectLookup::Outcome::InUse;
        else if (loaded && loaded->failedWith(FailureKind::ReadFailed))
            lookedUp.outcome = SubjectLookup::Outcome::ReadFailed;
        return lookedUp;
    });
    if (StoreInUse::told(found))
        return;
    if (found.outcome == SubjectLookup::Outcome::NoCode) {
        Dialogs::autoConfirm(this, CodeMissing);
        return;
    }
    // A code without an Answer row leaves the subject on display and to be stored as it was.
    if (!loaded || !loaded->ok()) {
        Dialogs::autoConfirm(this, NoSuchSubject);
        return;
    }
    // Set by mayScore() only when the second entry was completed during this call; a mark that
    // already existed leaves it false and needs no reload.
    bool verifiedNow = false;
    if (!mayScore(found.code, &verifiedNow))
        return;
    // The second entry may have changed responses: score the sheet as stored now.
    if (verifiedNow)
        if (StoreResult<ScoringSubject> again = ScoringStore::load(found.code); again.ok())
            loaded = std::move(again);
    // No early return follows, so the members below change together.
    const ScoringSubject& subject = loaded->value();
    m_code = found.code;
    m_row = subject.row; // no IDE row: scores are shown but not stored
    // m_scores goes to the store, while m_summary holds the forms for the boxes, the chart and the
    // messages.
    m_scores = subject.scores.scores;
    m_summary = ScoreSummary::of(subject.scores);
    m_check = subject.check;
    // Reads m_row and m_code, so both must already belong to the new subject.
    showIdentity();
    showResponseCheck();
    // The new subject's scores beside its name, also while the message below waits.
    for (const ScaleInfo& scale : ScaleTable())
        kit::showText(m_scoreBoxes[scale.index], m_summary.scores[scale.index]);

    if (!m_summary.unansweredList.isEmpty())
        Dialogs::message(this, Unanswered + QStringLiteral("\n\n") + m_summary.unansweredList,
                         kit::MessageTitle, QMessageBox::Warning, QMessageBox::Ok);

    m_print->setEnabled(true);
    m_chartButton->setEnabled(true);
    computeAndStore();
    m_ready = QStringLiteral("1");
}

// Allows scoring at once when the clinic does not require verification or the sheet already has
// its mark. Otherwise it offers the second entry and allows scoring only if a mark can be read
// back afterwards. Declining or cancelling refuses without a further message.
bool FrmkLID::mayScore(const QString& storedCode, bool* verifiedNow)
{
    const StoreResult<ClinicOptions> options = ClinicOptionsStore::read();
    if (options.ok() && !options->verificationRequired)
        return true;
    StoreResult<std::optional<SheetVerification>> mark = SheetVerificationStore::read(storedCode);
    // If either the options or the mark cannot be read, scoring is refused, because it is then
    // unknown whether verification is required or done.
    if (!options.ok() || !mark.ok()) {
        Dialogs::message(this, VerificationUnread, kit::MessageTitle, QMessageBox::Warning);
        return false;
    }
    if (mark->has_value())
        return true;
    const QMessageBox::StandardButton answer =
        Dialogs::choose(this, VerificationRequired, kit::MessageTitle, QMessageBox::Warning,
                        {{QMessageBox::Yes, OpenSecondEntry}, {QMessageBox::No, NotNow}}, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return false;
    const StoreResult<AnswerSheet> sheet = AnswerSheetStore::load(storedCode);
    if (!sheet) {
        Dialogs::message(this, VerificationUnread, kit::MessageTitle, QMessageBox::Warning);
        return false;
    }
    // Works on the sheet just loaded and blocks here until the dialog closes.
    SecondEntry verification(*sheet, this);
    if (verification.exec() != QDialog::Accepted)
        return false;
    // An accepted dialog is not enough: the mark is read again, and only a stored one counts.
    mark = SheetVerificationStore::read(storedCode);
    *verifiedNow = mark.ok() && mark->has_value();
    return *verifiedNow;
}

void FrmkLID::showIdentity()
{
    // Without a row an empty record is shown, which clears the previous subject's values from the
    // boxes.
    const SubjectRecord shown = m_row ? m_row->record : SubjectRecord{};
    for (const IdentityBox& field : m_identity)
        IdentityValues::showValue(field.box, shown.*field.field);
    // The group has no box of its own, so it is kept here for subject() to return.
    m_group = shown.group;
    kit::showVerification(m_verification, m_code);
}

// Shows the number of unanswered items and the longest run, then names each limit the sheet
// exceeds. The warning only informs: selectSubject() goes on to show and store the scores.
void FrmkLID::showResponseCheck()
{
    m_unansweredCount->setText(UnansweredCountLabel + QString::number(m_check.unanswered));
    // Each arg() fills the lowest-numbered place left, so the order is run length, repeated value,
    // first item. A run of 0 has no value or first item and shows as a plain "0".
    m_longestRun->setText(
        LongestRunLabel +
        (m_check.longestRun == 0
             ? QStringLiteral("0")
             : LongestRunValue.arg(m_check.longestRun).arg(m_check.runValue).arg(m_check.runFirstItem)));
    QStringList rules;
    if (m_check.tooManyUnanswered(m_limits))
        rules << TooManyUnansweredRule.arg(m_limits.mostUnanswered);
    if (m_check.runTooLong(m_limits))
        rules << RunTooLongRule.arg(m_limits.longestRun);
    m_sheetWarning->setText(rules.isEmpty() ? QString() : NotFitHeading + u'\n' + rules.join(u'\n'));
    m_sheetWarning->setVisible(!rules.isEmpty());
}

// Shows the scores already held in m_summary, stores them and reveals the panels.
void FrmkLID::computeAndStore()
{
    // Set before storing, so a failed store does not prevent printing.
    m_ready = QStringLiteral("1");
    for (const ScaleInfo& scale : ScaleTable())
        kit::showText(m_scoreBoxes[scale.index], m_summary.scores[scale.index]);

    // The result is not needed here: the panels appear even if there is no row or the store fails.
    storeSubject();
    m_identityPanel->show();
    m_scorePanel->show();
}

// Stores the pending scores along with the edited boxes, so it also serves as the retry after a
// failed store.
void FrmkLID::saveChanges()
{
    storeSubject();
}

// Writes the edited boxes and the computed scores over the row as it was read. If the row has
// changed meanwhile, the user chooses and the write may be repeated on the newer row. True means
// stored; false covers no row, a failure, and a choice to keep or reload.
bool FrmkLID::storeSubject()
{
    if (!m_row)
        return false;
    // A row, with the boxes the user edited and the scores computed at the selection.
    const auto edited = [this](SubjectRecord record) {
        // The flag is set by typing and not by setText(), so fields the user left alone keep the
        // value of the record passed in.
        for (const IdentityBox& field : m_identity)
            if (field.box->isModified())
                record.*field.field = field.box->text();
        // Scores are always replaced, even in a row that came from another workstation.
        for (int k = 0; k < ScaleCount; ++k)
            record.scores[k] = m_scores[k];
        return record;
    };
    SubjectRecord wanted = edited(m_row->record);
    StoreOutcome stored = ScoringStore::store(*m_row, wanted);
    bool storedOverTheirs = false;
    // Changed on another workstation since it was read: the user says whose values stay.
    while (stored.failedWith(FailureKind::Changed)) {
        // Every pass compares with the newest row, so a further change made while the question was
        // open is asked about again.
        const StoreResult<ScoringSubject> now = ScoringStore::load(m_code);
        if (!now || !now->row) {
            stored = StoreOutcome(FailureKind::Gone);
            break;
        }
        const ChangedElsewhere::Choice choice =
            ChangedElsewhere::ask(this, ChangedElsewhere::between(m_row->record, now->row->record, wanted));
        // Nothing is stored, and m_row and the edited boxes stay as they were.
        if (choice == ChangedElsewhere::Choice::Keep)
            return false;
        // The newer row becomes the base of the next store; with the old one the store would
        // report the same change again.
        m_row = now->row;
        if (choice == ChangedElsewhere::Choice::Reload) {
            showIdentity();
            return false;
        }
        // The edits are applied to the newer record. If the user edited Tahsil and the other
        // workstation Taahol, both changes survive; if both edited Tahsil, the user's text wins.
        wanted = edited(m_row->record);
        stored = ScoringStore::store(*m_row, wanted);
        storedOverTheirs = true;
    }
    if (!stored) {
        // Scores and edited boxes stay pending on screen; "ذخيره تغييرات" stores them again.
        Dialogs::message(this,
                         stored.failedWith(FailureKind::Gone) ? kit::SubjectDeletedMeanwhile : StoreFailed,
                         kit::MessageTitle, QMessageBox::Warning);
        return false;
    }
    // Done only after a successful store: the next one must start from what is stored now, and
    // clearing the flags keeps these edits from being applied again.
    m_row->record = wanted;
    for (const IdentityBox& field : m_identity)
        field.box->setModified(false);
    // The boxes the user did not touch show the other workstation's values, as stored now.
    if (storedOverTheirs)
        showIdentity();
    return true;
}

Frm3* FrmkLID::chartWindow() const
{
    return m_chart;
}

// Creates the chart window on first use and reuses it while it exists. The input is passed on
// every call, so an open chart changes to the current subject only when this runs again.
void FrmkLID::openChart()
{
    if (!m_chart) {
        m_chart = new Frm3(this);
        // Closing the chart brings this window back to the front.
        connect(m_chart, &Frm3::closed, this, [this] {
            raise();
            activateWindow();
        });
    }
    m_chart->setClinicData(m_clinic);
    m_chart->setReportOwner(m_reportOwner);
    m_chart->setChartInput(chartInput(), m_summary);
    m_chart->show();
    m_chart->raise();
    m_chart->activateWindow();
}

// Collects what the boxes show, lets ScoreSheetPrint::run() decide, and uses up the ready flag
// only when a preview has opened.
void FrmkLID::printScoreSheet()
{
    ScoreSheetInput input;
    int rows = 0;
    // With an empty flag nothing is read from the store; run() shows its message before it looks
    // at the rows or the input.
    if (!m_ready.isEmpty()) {
        const ClinicSettings settings = clinicSettings();
        const SubjectRecord s = subject();
        input = {settings.name, settings.adress, s.fName, s.lName, s.sen, s.tahsil, s.date, {}};
        for (int k = 0; k < ScaleCount; ++k)
            input.scores[k] = m_scoreBoxes[k]->text();
        // The sheet prints once for the subject's Answer row, looked up afresh: a row removed
        // meanwhile (or one that cannot be read) leaves nothing to print.
        const StoreResult<bool> answers = ScoringStore::hasAnswerRow(m_code);
        rows = answers.ok() && answers.value() ? 1 : 0;
    }
    ReportPreview* preview = nullptr;
    const auto outcome = ScoreSheetPrint::run(this, m_ready, rows, input, m_clinic,
                                              ScoreSheetReport::makeTemplate(), &preview, m_reportOwner);
    // The flag is kept after a failure, so the user can print again without a new selection.
    if (outcome != ScoreSheetPrint::Outcome::Shown)
        return;
    // Runs before the signal, so a directly connected slot already finds the print used up.
    clearReadyFlag();
    emit reportShown(preview);
}

void FrmkLID::closeEvent(QCloseEvent* event)
{
    // The base class handles the event first; closed() is emitted only if the close was accepted.
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

} // namespace quorvia
