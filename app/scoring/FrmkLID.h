#pragma once

#include "core/ClinicSettings.h"
#include "core/ResponseCheck.h"
#include "core/ScoringStore.h"
#include "core/SubjectRecord.h"
#include "kit/ClinicData.h"
#include "kit/ScoreSummary.h"
#include "report/ReportPreview.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvia {

class Frm3;
struct ChartInput;

/// The scoring window: picks a subject by code, lists unanswered and high responses, computes
/// the 15 scale scores, stores them in the subject's IDE row and shows identity and scores. It
/// opens the profile chart for the subject and holds the ScoreSummary the reports read.
class FrmkLID : public QWidget {
    Q_OBJECT
public:
    explicit FrmkLID(QWidget* parent = nullptr);

    /// The main window's clinic data, passed on to the chart window and the reports.
    void setClinicData(const ClinicData& clinic);
    const ClinicData& clinicData() const { return m_clinic; }
    /// The clinic settings row as it is stored now (clinic name and address for the score sheet);
    /// empty when there is none or it cannot be read.
    ClinicSettings clinicSettings();

    /// The subject selected last; "0" and empty lists before any selection.
    const ScoreSummary& scoreSummary() const { return m_summary; }
    /// How the selected subject's sheet was answered, and the limits it was checked against.
    const ResponseCheck& responseCheck() const { return m_check; }
    const ResponseCheckLimits& responseCheckLimits() const { return m_limits; }
    /// The code typed in the last successful selection.
    QString subjectCode() const { return m_code; }
    /// False when the selected code has an Answer row but no IDE row (scores shown, not stored).
    bool hasSubjectRow() const { return m_row.has_value(); }
    /// The subject's identity as the boxes hold it, its group and the scores shown.
    SubjectRecord subject() const;
    /// What the draw-chart button hands the chart window.
    ChartInput chartInput() const;

    /// "1" once a subject has been scored; the score sheet empties it after it is shown.
    QString readyFlag() const { return m_ready; }
    void clearReadyFlag() { m_ready.clear(); }

    /// The open chart window, if any.
    Frm3* chartWindow() const;

    /// Report previews (the score sheet here, the chart's reports) belong to this window (the
    /// main window), so that they stay open when the scoring and chart windows close; none:
    /// previews of their own.
    void setReportOwner(QWidget* owner) { m_reportOwner = owner; }
    QWidget* reportOwner() const { return m_reportOwner; }

public slots:
    /// Select subject: asks for the code, scores the subject and stores the scores.
    void selectSubject();
    /// Save changes: stores the identity boxes in the subject's IDE row.
    void saveChanges();
    /// Draw chart: opens the chart window for the current subject.
    void openChart();
    /// Print: the score sheet of the selected subject, once per selection.
    void printScoreSheet();

signals:
    /// The window was closed, in any way.
    void closed();
    /// The score sheet was filled and opened in a preview.
    void reportShown(quorvia::ReportPreview* preview);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    QFrame* buildIdentityPanel();
    QFrame* buildScorePanel();
    void showIdentity();
    void showResponseCheck();
    void computeAndStore();
    bool storeSubject();
    // Whether the clinic's options let the sheet be scored; when they require a verified sheet,
    // offers the second entry. `verifiedNow`: the sheet was verified (and maybe changed) here.
    bool mayScore(const QString& storedCode, bool* verifiedNow);

    // The subject's IDE row as read at its selection, or as stored since; none: nowhere to store.
    // What the window shows beyond it (edited boxes, new scores) is stored by storeSubject(),
    // and stays to be stored when that fails.
    std::optional<SubjectRow> m_row;
    ClinicData m_clinic;
    ScoreSummary m_summary;
    std::array<int, ScaleCount> m_scores{};
    ResponseCheck m_check;
    ResponseCheckLimits m_limits;
    QString m_code;
    QString m_group;
    QString m_ready;

    // Identity boxes and the part of a subject's identity each shows.
    struct IdentityBox {
        QString SubjectRecord::*field;
        QLineEdit* box;
    };
    std::array<IdentityBox, 9> m_identity{};
    std::array<QLineEdit*, ScaleCount> m_scoreBoxes{};
    QLabel* m_verification = nullptr;
    QLabel* m_unansweredCount = nullptr;
    QLabel* m_longestRun = nullptr;
    QLabel* m_sheetWarning = nullptr;
    QFrame* m_identityPanel = nullptr;
    QFrame* m_scorePanel = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_chartButton = nullptr;
    QPointer<Frm3> m_chart;
    QPointer<QWidget> m_reportOwner;
};

} // namespace quorvia
