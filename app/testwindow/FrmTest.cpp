#include "testwindow/FrmTest.h"

#include "common/Twips.h"
#include "core/AnswerSheetStore.h"
#include "core/Digits.h"
#include "core/QuestionTextStore.h"
#include "core/Questionnaire.h"
#include "core/SubjectLookup.h"
#include "core/SubjectRegistry.h"
#include "core/TextLengths.h"
#include "kit/ChangedElsewhere.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "kit/IdentityValues.h"
#include "kit/KitTexts.h"
#include "kit/NumberKeyFilter.h"
#include "kit/ScreenPlacement.h"
#include "kit/ScreenReaderNames.h"
#include "kit/SingleLineValidator.h"
#include "kit/WindowKit.h"
#include "testwindow/TestWindowTexts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

namespace quorvia {

namespace {

using namespace testwindow;
// The identity boxes, named after what they hold (the boxes' object names end in these).
namespace IDE {
const QString Code = u"Code"_s;
const QString FName = u"FName"_s;
const QString LName = u"LName"_s;
const QString Sen = u"Sen"_s;
const QString Jens = u"Jens"_s;
const QString Taahol = u"Taahol"_s;
const QString Tahsil = u"Tahsil"_s;
const QString Date = u"Date"_s;
const QString Time = u"Time"_s;
} // namespace IDE

// The value of the identity a box shows.
QString SubjectRecord::*identityMember(const QString& field)
{
    static const QHash<QString, QString SubjectRecord::*> members{
        {IDE::Code, &SubjectRecord::code},     {IDE::FName, &SubjectRecord::fName},
        {IDE::LName, &SubjectRecord::lName},   {IDE::Sen, &SubjectRecord::sen},
        {IDE::Jens, &SubjectRecord::jens},     {IDE::Taahol, &SubjectRecord::taahol},
        {IDE::Tahsil, &SubjectRecord::tahsil}, {IDE::Date, &SubjectRecord::date},
        {IDE::Time, &SubjectRecord::time}};
    return members.value(field);
}

// The window is laid out in fixed positions, like the question label whose place is fixed in
// twips; the client area is as wide as that label plus its margins on both sides.
constexpr QRect QuestionRect = pxRect(480, 2370, 8535, 1455);
constexpr int WindowWidth = 2 * QuestionRect.x() + QuestionRect.width();
constexpr int WindowHeight = 540;
// The question's size, and the smallest it shrinks to for a long wording.
constexpr qreal QuestionPoints = 14;
constexpr qreal SmallestQuestionPoints = 9;
constexpr int ButtonTop = 490;
constexpr int ButtonHeight = 36;

constexpr ButtonStyle Buttons{.fontSize = 12};

// The number a box holds, read the lenient way: blanks around it ignored, anything that is not
// a number counts 0, a number too long to hold counts as far beyond the items.
qint64 numberIn(const QString& box)
{
    const QString digits = toAsciiDigits(box).trimmed();
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    if (ok)
        return n;
    static const QRegularExpression longNumber(QStringLiteral("^-?[0-9]+$"));
    if (longNumber.match(digits).hasMatch())
        return digits.startsWith(QLatin1Char('-')) ? -1 : ItemCount + 1;
    return 0;
}

} // namespace

FrmTest::FrmTest(QWidget* parent) : QDialog(parent)
{
    setUpWindow(this, {.objectName = QStringLiteral("FrmTest"),
                       .title = WindowCaption,
                       .fontSize = 11,
                       .flags = ClosableDialogFlags,
                       .fixedSize = {WindowWidth, WindowHeight}});
    setModal(true);

    buildInitialPage();
    buildIdentityPanel();
    buildQuestionPanel();
    buildButtons();

    placeOnScreen(this, pxPoint(2340, 765));
    finishWindow(this);
}

void FrmTest::buildInitialPage()
{
    m_heading = new QLabel(Heading, this);
    m_heading->setObjectName(QStringLiteral("SkinLabel3"));
    m_heading->setFont(uiFont(18));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setGeometry(QuestionRect.x(), 24, QuestionRect.width(), 48);

    m_instructions = new QLabel(Instructions, this);
    m_instructions->setObjectName(QStringLiteral("SkinLabel4"));
    m_instructions->setFont(uiFont(15));
    m_instructions->setWordWrap(true);
    m_instructions->setAlignment(Qt::AlignJustify | Qt::AlignTop);
    m_instructions->setGeometry(QuestionRect.x(), 90, QuestionRect.width(), ButtonTop - 110);
}

void FrmTest::buildIdentityPanel()
{
    m_identity = new QFrame(this);
    m_identity->setObjectName(QStringLiteral("Frame1"));
    m_identity->setFrameShape(QFrame::StyledPanel);
    m_identity->setGeometry(8, 8, WindowWidth - 16, 140);
    m_identity->setFont(uiFont(9));

    struct Field {
        const QString& label;
        const QString& column;
        int row;
        int stretch; // share of the row's spare width
    };
    // Reading order, right to left in two rows; the rows mirror themselves under right to left.
    const Field fields[] = {
        {CodeLabel, IDE::Code, 0, 2},     {FNameLabel, IDE::FName, 0, 4}, {LNameLabel, IDE::LName, 0, 5},
        {JensLabel, IDE::Jens, 0, 2},     {SenLabel, IDE::Sen, 0, 1},     {TaaholLabel, IDE::Taahol, 1, 3},
        {TahsilLabel, IDE::Tahsil, 1, 4}, {DateLabel, IDE::Date, 1, 4},   {TimeLabel, IDE::Time, 1, 3},
    };
    auto* rows = new QVBoxLayout(m_identity);
    rows->setContentsMargins(12, 10, 12, 10);
    rows->setSpacing(12);
    QHBoxLayout* row[2] = {new QHBoxLayout, new QHBoxLayout};
    for (QHBoxLayout* r : row) {
        r->setSpacing(4);
        rows->addLayout(r);
    }
    for (const Field& f : fields) {
        const QString& column = f.column;
        auto* box = new QLineEdit(m_identity);
        box->setObjectName(QStringLiteral("txt") + column);
        SingleLineValidator::install(box, TextLength::ofIdentity(column));
        box->setMinimumWidth(32);
        auto* label = new QLabel(f.label, m_identity);
        label->setObjectName(QStringLiteral("lbl") + column);
        labelBox(label, box);
        if (!row[f.row]->isEmpty())
            row[f.row]->addSpacing(10);
        row[f.row]->addWidget(label);
        row[f.row]->addWidget(box, f.stretch);
        if (column == IDE::Code)
            m_codeBox = box;
        else
            m_fields.append({column, box});
    }

    // A changed code would leave the subject's answers behind under the old one.
    m_codeBox->setReadOnly(true);

    // Date and time are shown whole.
    for (const auto& [column, sample] :
         {std::pair{IDE::Date, u"0000/00/00"_s}, std::pair{IDE::Time, u"00:00:00"_s}}) {
        auto* box = m_identity->findChild<QLineEdit*>(QStringLiteral("txt") + column);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(sample) + 18);
    }

    // Every value a subject's identity takes from the registration lists, and the education
    // clinics type most, shows whole.
    const std::pair<QString, QStringList> fitted[] = {{IDE::Taahol, IdentityValues::maritalStatuses()},
                                                      {IDE::Jens, IdentityValues::genders()},
                                                      {IDE::Tahsil, IdentityValues::commonEducation()}};
    for (const auto& [column, samples] : fitted)
        IdentityValues::fitBox(m_identity->findChild<QLineEdit*>(QStringLiteral("txt") + column), samples);

    QLineEdit* age = m_identity->findChild<QLineEdit*>(QStringLiteral("txt") + IDE::Sen);
    age->setMaxLength(3);
    auto* ageFilter = new NumberKeyFilter(age);
    connect(ageFilter, &NumberKeyFilter::rejected, this, [this] { Dialogs::autoConfirm(this, NumberOnly); });

    auto* save = makeButton(QStringLiteral("Command2"), SaveIdentityCaption, m_identity, Buttons);
    save->setAutoDefault(false);
    save->setMinimumWidth(64);
    connect(save, &QPushButton::clicked, this, &FrmTest::saveIdentity);
    row[1]->addSpacing(16);
    row[1]->addWidget(save);

    m_identity->hide();
}

void FrmTest::buildQuestionPanel()
{
    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("SkinLbl5"));
    m_question->setFont(uiFont(QuestionPoints));
    m_question->setWordWrap(true);
    m_question->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_question->setGeometry(QuestionRect.x(), QuestionRect.y(), QuestionRect.width() / 2,
                            QuestionRect.height());
    m_question->hide();

    m_panel = new QGroupBox(this);
    m_panel->setObjectName(QStringLiteral("Frame2"));
    m_panel->setFont(uiFont(14));
    // The item number in the panel's caption stands out whatever the skin does to captions.
    m_panel->setStyleSheet(QStringLiteral("QGroupBox#Frame2 { font-size: 15pt; font-weight: bold; }"));
    m_panel->setGeometry(QuestionRect.x(), QuestionRect.bottom() + 8, QuestionRect.width(),
                         ButtonTop - QuestionRect.bottom() - 20);
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(16, 12, 16, 8);
    column->setSpacing(0);
    m_options = new QButtonGroup(this);
    // Top to bottom; note that "slightly true" (4) stands above "more true than false" (3).
    for (int k = 1; k <= 6; ++k) {
        const int value = MaxResponse + 1 - k;
        auto* option = new QRadioButton(responseCaption(value), m_panel);
        option->setObjectName(QStringLiteral("Option%1").arg(k));
        option->setFont(uiFont(13));
        option->setMinimumHeight(28);
        option->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_options->addButton(option, value);
        column->addWidget(option);
    }
    connect(m_options, &QButtonGroup::idClicked, this, &FrmTest::choose);
    m_panel->hide();
}

void FrmTest::buildButtons()
{
    m_previous = makeButton(QStringLiteral("Cmdback"), PreviousCaption, this, Buttons);
    m_previous->setGeometry(WindowWidth - QuestionRect.x() - 110, ButtonTop, 110, ButtonHeight);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Text6"));
    m_number->setFont(uiFont(12));
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setGeometry(m_previous->x() - 60, ButtonTop + 2, 52, ButtonHeight - 4);
    m_next = makeButton(QStringLiteral("Cmdnext"), NextCaption, this, Buttons);
    m_next->setGeometry(m_number->x() - 118, ButtonTop, 110, ButtonHeight);
    m_next->setDefault(true);

    m_start = makeButton(QStringLiteral("Command1"), StartCaption, this, Buttons);
    m_start->setGeometry(QuestionRect.x(), ButtonTop, 170, ButtonHeight);
    m_saveAndExit = makeButton(QStringLiteral("Command5"), SaveAndExitCaption, this, Buttons);
    m_saveAndExit->setGeometry(m_start->geometry());

    for (QWidget* w : {static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_number),
                       static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_saveAndExit)})
        w->hide();

    auto* filter = new NumberKeyFilter(m_number);
    connect(filter, &NumberKeyFilter::rejected, this, [this] { Dialogs::autoConfirm(this, NumberOnly); });
    connect(m_number, &QLineEdit::textChanged, this, &FrmTest::showItem);
    connect(m_start, &QPushButton::clicked, this, &FrmTest::start);
    connect(m_next, &QPushButton::clicked, this, [this] { step(1); });
    connect(m_previous, &QPushButton::clicked, this, [this] { step(-1); });
    connect(m_saveAndExit, &QPushButton::clicked, this, &FrmTest::saveAndExit);
}

bool FrmTest::loadSubject(const QString& typed)
{
    const SubjectLookup::Result found = SubjectLookup::find(typed, SubjectLookup::Needs::AnswerRow);
    if (!found.found())
        return false;
    StoreResult<AnswerSheet> sheet = AnswerSheetStore::load(found.code);
    if (!sheet)
        return false;
    m_sheet = std::move(sheet).value();
    m_asRead = m_sheet;
    m_pending.clear();
    const QString& code = found.code;
    m_code = code;
    readIdentity(); // a missing IDE row leaves the panel empty
    fillIdentity();
    return true;
}

void FrmTest::fillIdentity()
{
    m_codeBox->setText(m_subjectIdentity ? m_subjectIdentity->code : m_code);
    m_shown.clear();
    for (const auto& [column, box] : std::as_const(m_fields)) {
        IdentityValues::showValue(box, m_subjectIdentity ? (*m_subjectIdentity).*identityMember(column)
                                                         : QString());
        m_shown.insert(column, box->text());
    }
}

void FrmTest::readIdentity()
{
    const StoreResult<SubjectRecord> identity = SubjectRegistry::readIdentity(m_code);
    m_subjectIdentity = identity ? std::optional<SubjectRecord>(*identity) : std::nullopt;
}

SubjectRecord FrmTest::identityToStore() const
{
    SubjectRecord identity = *m_subjectIdentity;
    // Only what the user changed: a box shows a stored value as it can (cut at its length limit,
    // on one line), and writing that back would change the subject without anyone asking.
    for (const auto& [column, box] : std::as_const(m_fields)) {
        if (box->text() == m_shown.value(column))
            continue;
        identity.*identityMember(column) = column == IDE::Sen ? toAsciiDigits(box->text()) : box->text();
    }
    return identity;
}

bool FrmTest::storeAnswers()
{
    if (m_sheet.code.isEmpty())
        return true; // no subject loaded: nobody's answers to store
    const StoreOutcome stored = ChangedElsewhere::saveSheet(this, m_asRead, m_sheet, m_pending);
    m_answersGone = stored.failedWith(FailureKind::Gone);
    m_answersChanged = stored.failedWith(FailureKind::Changed);
    if (m_answersChanged)
        syncOptions(); // reloaded, or kept as chosen
    return stored.ok();
}

bool FrmTest::storeSubject()
{
    if (!m_subjectIdentity)
        return true; // nothing to store for a subject known only by its answers
    const bool changed = std::any_of(m_fields.cbegin(), m_fields.cend(), [this](const auto& field) {
        return field.second->text() != m_shown.value(field.first);
    });
    if (!changed)
        return true;
    const SubjectRecord asRead = *m_subjectIdentity;
    const StoreOutcome stored = ChangedElsewhere::saveIdentity(this, *m_subjectIdentity, identityToStore());
    m_subjectGone = stored.failedWith(FailureKind::Gone);
    m_subjectChanged = stored.failedWith(FailureKind::Changed);
    if (m_subjectChanged && SubjectRecord::changedColumns(asRead, *m_subjectIdentity).size() > 0)
        fillIdentity(); // reloaded: what is stored now, in place of what was typed
    return stored.ok();
}

void FrmTest::start()
{
    m_question->setGeometry(QuestionRect);
    m_question->show();
    m_heading->hide();
    m_instructions->hide();
    for (QWidget* w :
         {static_cast<QWidget*>(m_identity), static_cast<QWidget*>(m_panel), static_cast<QWidget*>(m_number),
          static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_previous)})
        w->show();
    // Through 0 so that item 1 is shown even when the box already holds 1.
    m_number->setText(QStringLiteral("0"));
    m_number->setText(QStringLiteral("1"));
    m_codeBox->setFocus();
    m_start->hide();
    m_saveAndExit->show();
}

void FrmTest::showItem()
{
    const QString typed = m_number->text();
    if (typed.isEmpty()) {
        m_question->clear();
        m_number->setText(QStringLiteral("1")); // shows item 1
        return;
    }
    const qint64 n = numberIn(typed);
    if (n > ItemCount) {
        Dialogs::autoConfirm(this, EndMessage);
        m_number->setText(QString::number(ItemCount));
        return;
    }
    if (n < 0) {
        Dialogs::autoConfirm(this, StartMessage);
        m_number->setText(QStringLiteral("1"));
        return;
    }
    if (n == 0)
        return; // keeps showing the item it showed
    m_item = static_cast<int>(n);
    syncOptions();
    m_panel->setTitle(QString::number(m_item));
    // An item without a row, or unreadable, shows no question.
    const StoreResult<QString> question = QuestionTextStore::read(m_item);
    m_question->setText(question ? *question : QString());
    fitQuestionFont();
}

void FrmTest::fitQuestionFont()
{
    // The whole text, however long the clinic's wording: the largest size at which it fits.
    const QString text = m_question->text();
    const QRect room = m_question->contentsRect();
    QFont font = uiFont(QuestionPoints);
    for (qreal points = QuestionPoints; points >= SmallestQuestionPoints; points -= 0.5) {
        font.setPointSizeF(points);
        const QRect needed = QFontMetrics(font).boundingRect(
            QRect(0, 0, room.width(), 100000), Qt::TextWordWrap | m_question->alignment(), text);
        if (needed.height() <= room.height())
            break;
    }
    m_question->setFont(font);
}

void FrmTest::syncOptions()
{
    const Response response = m_sheet.code.isEmpty() ? Response() : m_sheet.response(m_item);
    if (QAbstractButton* option = response.isAnswered() ? m_options->button(response.value()) : nullptr) {
        option->setChecked(true);
        return;
    }
    // Empty, or a value no option stands for: nothing marked.
    m_options->setExclusive(false);
    for (QAbstractButton* option : m_options->buttons())
        option->setChecked(false);
    m_options->setExclusive(true);
}

void FrmTest::choose(int value)
{
    const std::optional<Response> chosen = Response::fromValue(value);
    if (m_sheet.code.isEmpty() || m_item < 1 || m_item > ItemCount || !chosen ||
        *chosen == m_sheet.response(m_item))
        return;
    m_sheet.setResponse(m_item, *chosen);
    if (!m_pending.contains(m_item))
        m_pending.append(m_item);
}

void FrmTest::step(int delta)
{
    // A failed store is told; the answers stay pending and go with the next store.
    if (!storeAnswers())
        storeFailed();
    const qint64 n = numberIn(m_number->text()) + delta;
    if (n < 0) {
        // The box takes digits only; what a -1 in it would show is shown here.
        Dialogs::autoConfirm(this, StartMessage);
        m_number->setText(QStringLiteral("1"));
        return;
    }
    m_number->setText(QString::number(n));
}

void FrmTest::storeFailed()
{
    const bool deleted = m_answersGone || m_subjectGone;
    if (!deleted && (m_answersChanged || m_subjectChanged))
        return; // the user was asked what to do when it was refused
    Dialogs::message(this, deleted ? kit::SubjectDeletedMeanwhile : StoreFailed, kit::MessageTitle,
                     QMessageBox::Warning);
}

void FrmTest::saveIdentity()
{
    if (!storeSubject()) {
        storeFailed(); // the boxes keep what was typed
        return;
    }
    // Show what is stored now, for the same subject.
    readIdentity();
    fillIdentity();
    Dialogs::autoConfirm(this, IdentitySaved);
}

void FrmTest::saveAndExit()
{
    if (m_closing)
        return;
    m_closing = true;
    const bool answersStored = storeAnswers();
    const bool subjectStored = storeSubject();
    if (!answersStored || !subjectStored) {
        // The window stays open with the answers pending, to be stored again.
        storeFailed();
        m_closing = false;
        return;
    }
    m_identity->hide();
    done(QDialog::Accepted);
}

void FrmTest::reject()
{
    saveAndExit();
}

void FrmTest::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc is Save and exit's key; before Start there is no such button to press.
        if (m_saveAndExit->isVisible())
            m_saveAndExit->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quorvia
