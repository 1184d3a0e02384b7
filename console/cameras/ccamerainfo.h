#pragma once
// Page 1 of the video and recording wizard: every device with its cameras in a tree, in the order
// the database returns them, and for the chosen camera a live preview and a button that opens the
// camera properties dialog. The page writes nothing itself; the dialog saves its own changes, and
// the page then rebuilds the tree and stops the preview, since the camera it played may have been
// renamed or switched off.
//
// The preview runs from the choice of an enabled camera until the next choice, stopPreview() or
// the page's end. The wizard calls stopPreview() before it leaves the page.

#include <QWidget>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class VideoWnd;

class CCameraInfo : public QWidget
{
    Q_OBJECT
public:
    // The value each tree item carries in column 0 under Qt::UserRole.
    enum ItemKind : int { DeviceItem = 0, CameraItem = 1 };

    explicit CCameraInfo(QWidget *parent = nullptr);
    ~CCameraInfo() override;

    // Stops the preview; harmless when nothing runs.
    void stopPreview();

    // For the wizard and tests.
    QTreeWidget *tree() const { return m_tree; }
    // Page 0: the explanation; page 1: the chosen camera's settings button and preview.
    QStackedWidget *stack() const { return m_stack; }
    VideoWnd *videoWnd() const { return m_preview; }

signals:
    // The camera properties dialog reported a save.
    void dataChange();

public slots:
    // Opens the camera properties dialog for the current camera.
    void setCamera();
    void showChangeItem(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    // Rebuilds the tree from the database and shows the explanation, with the preview stopped.
    void refreshData();

private:
    void initTree(QTreeWidget *tree);
    void startPreview(const QString &cameraName);

    VideoWnd *m_preview = nullptr;
    QTreeWidget *m_tree = nullptr;
    QStackedWidget *m_stack = nullptr;
};
