#pragma once

#include "controls/context.h"
#include "graph/graph_model.h"
#include "printing/print_request.h"

#include <QImage>
#include <QWidget>

class QPushButton;

namespace kt410 {

class ReportBody;

/// The report printer: each request is printed on a printer that the user picks, in one job that either reaches the
/// printer whole or not at all. The window itself is a preview of the report, which the program does not show.
class frmPrint : public QWidget {
    Q_OBJECT

public:
    explicit frmPrint(AppContext context, QWidget* parent = nullptr);

    /// Asks for the printer and prints. A failure anywhere drops the job and is shown in one message; a request read
    /// from a file changed since is refused after the printer has been chosen, and left for the caller to tell.
    PrintOutcome GoPrinter(const PrintRequest& request);

    /// Shows the request's report in the window, in the proportions of the current printer's page. No control reaches
    /// it: nothing calls it but tests.
    void Preview(const PrintRequest& request);
    /// The page as the preview last drew it.
    const QImage& previewPage() const { return mPage; }
    bool PreviewIdle() const { return mPreviewIdle; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PrintOutcome printRun(const PrintRequest& request, const GraphModel& graph);
    void Form_Resize();
    void Form_Activate();
    QWidget* dialogParent();

    AppContext mContext;
    PrintRequest mPreviewRequest;
    /// The trend of the preview's graph report, which is drawn with the graph's own painter.
    GraphModel mGraph;
    QPushButton* cmdPrint;
    QImage mPage;
    bool mPreviewIdle = true;
};

/// The report window's own due text, which nothing calls: "Now" for a date whose due day has passed or that lies
/// ahead, "Remaining ~1 Day" from a date this century, and nothing for any other, as the latest tables word it.
QString GetDueText(DateTime date, int days, DateTime now);

} // namespace kt410
