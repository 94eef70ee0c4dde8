#include "report/ReportPreview.h"

#include "kit/Dialogs.h"
#include "kit/ScreenPlacement.h"
#include "kit/WindowKit.h"
#include "report/ReportRenderer.h"
#include "report/ReportTexts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvia {

namespace {

// What a window manager adds around the preview: a border and a title bar.
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 40;
// Sharp at twice the size a page is first shown.
constexpr int PreviewDpi = 200;

} // namespace

ReportPreview::ReportPreview(const ReportTemplate& report, QWidget* parent)
    : QWidget(parent, Qt::Window), m_report(report), m_printer(QPrinter::HighResolution)
{
    setUpWindow(this, {.objectName = QStringLiteral("ReportPreview"), .title = report.title()});
    setAttribute(Qt::WA_DeleteOnClose);
    // A preview of its own is not deleted with any window: close it when the program ends, so
    // that it is deleted with the last posted deletions.
    if (parent == nullptr)
        connect(qApp, &QCoreApplication::aboutToQuit, this, &QWidget::close);

    m_printer.setPageLayout(ReportRenderer::pageLayout());
    m_printer.setFullPage(true);
    m_printer.setDocName(report.title());

    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_view->setObjectName(QStringLiteral("preview"));
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        // Printing draws the pages themselves; the preview shows pictures of them.
        if (m_printing)
            ReportRenderer::render(painter, m_report, printer);
        else
            paintPreview(painter, m_report, printer);
    });

    auto* tools = new QToolBar(this);
    const auto addAction = [&](const char* name, const QString& text, auto slot) {
        QAction* action = tools->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    addAction("printAction", reporttexts::PrintAction, [this] { print(); });
    addAction("pdfAction", reporttexts::SavePdfAction, [this] { saveAsPdf(); });
    tools->addSeparator();
    addAction("zoomInAction", reporttexts::ZoomInAction, [this] { m_view->zoomIn(); });
    addAction("zoomOutAction", reporttexts::ZoomOutAction, [this] { m_view->zoomOut(); });
    addAction("fitWidthAction", reporttexts::FitWidthAction, [this] { m_view->fitToWidth(); });
    addAction("fitPageAction", reporttexts::FitPageAction, [this] { m_view->fitInView(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(m_view);
    // A page's width at a readable zoom, but never larger than the screen, frame included, and
    // placed where all of it is on the screen.
    const QRect screenArea = screen()->availableGeometry();
    resize(std::min(820, screenArea.width() - FrameWidth), std::min(980, screenArea.height() - FrameHeight));
    placeOnScreen(this, screenArea.topLeft() + QPoint((screenArea.width() - width() - FrameWidth) / 2, 0));
    m_view->fitToWidth();
}

void ReportPreview::paintPreview(QPainter& painter, const ReportTemplate& report, QPaintDevice* device)
{
    // The preview keeps its pages as recordings, and text played back from a recording loses its
    // direction (a colon moves to the other end, spaces around a number go). So it shows each page
    // as a picture that the page painter drew, the same painter that prints.
    const QRectF page(0, 0, device->width(), device->height());
    const int pages = ReportRenderer::pageCount(report);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device))
                paged->newPage();
        painter.drawImage(page, ReportRenderer::renderImage(report, PreviewDpi, i));
    }
}

ReportPreview* ReportPreview::open(const ReportTemplate& report, QWidget* parent)
{
    auto* preview = new ReportPreview(report, parent);
    preview->show();
    return preview;
}

void ReportPreview::print()
{
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_printing = true;
    m_view->print();
    m_printing = false;
}

bool ReportPreview::saveAsPdf()
{
    const QString proposed = QDir::home().filePath(m_report.title() + QStringLiteral(".pdf"));
    QString path =
        Dialogs::saveFileName(this, reporttexts::SavePdfAction, proposed, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (ReportRenderer::writePdf(m_report, path))
        return true;
    Dialogs::message(this, reporttexts::PdfNotSaved + QLatin1Char('\n') + path, QString(),
                     QMessageBox::Warning);
    return false;
}

} // namespace quorvia
