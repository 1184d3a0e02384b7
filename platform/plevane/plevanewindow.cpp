/*
 * Keeps a registry from window contexts to play windows and paints each one's newest picture in a
 * child widget. Once attach has named a decoder, present stores its pictures under the window's
 * mutex and posts a repaint; the GUI thread later copies the state out and paints it. The view
 * belongs to the caller's widget and shares ownership of its PlayWindow, which only watches the
 * view, so the widget may go before the play window. Destroying takes the entry out of the
 * registry, empties the window and then deletes the view on the GUI thread.
 */
#include "plevanewindow.h"

#include "plevane_p.h"
#include "plevanedecoder_p.h"
#include "plevaneplaywindow_p.h"

#include <queuedcall.h>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QThread>

#include <map>

using Plevane::PlayWindow;

namespace {

// The child view that fills the caller's widget. It lets the mouse through to the widget.
class PlayView : public QWidget
{
public:
    PlayView(QWidget *parent, std::shared_ptr<PlayWindow> window)
        : QWidget(parent)
        , m_window(std::move(window))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt then skips erasing the background, which works only because paint fills the whole
        // area black first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(parent->rect());
        parent->installEventFilter(this);
        // A child added to a widget that is already visible stays hidden until it is shown.
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // The base class returns false, so the watched widget still handles its own event.
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_window->paint(painter, rect());
    }

private:
    const std::shared_ptr<PlayWindow> m_window;
};

bool onGuiThread()
{
    // The cast gives null for a plain QCoreApplication or QGuiApplication, under which widgets
    // cannot exist.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

// Runs the function on the GUI thread, later (or never when the application has gone).
template<typename Function>
void onGui(Function function)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        Orvane::postQueued(app, std::move(function));
}

class WindowRegistry
{
public:
    std::mutex mutex; // guards windows
    std::map<const WINDOW_CONTEXT *, std::shared_ptr<PlayWindow>> windows;
};

// Never destroyed: a decoder's callback still running at exit may call the layer.
WindowRegistry &registry()
{
    static WindowRegistry *const instance = new WindowRegistry;
    return *instance;
}

int moduleOf(const WINDOW_CONTEXT *window)
{
    return window ? window->displayModuleId : 0;
}

} // namespace

namespace Plevane {

void PlayWindow::present(const QImage &picture, const Decoder *decoder)
{
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An expired drawer locks to null and so differs from the caller's decoder: late pictures
        // of a replaced decoder are dropped.
        if (m_destroyed || picture.isNull() || m_drawer.lock().get() != decoder)
            return;
        m_picture = picture;
        // Only the first picture since the last GUI turn posts: if three arrive before the GUI
        // thread runs, one repaint is queued and it shows the third.
        post = !m_repaintPending;
        m_repaintPending = true;
    }
    if (post) {
        onGui([window = std::weak_ptr<PlayWindow>(shared_from_this())] {
            if (const auto self = window.lock()) {
                {
                    std::lock_guard<std::mutex> lock(self->m_mutex);
                    // Cleared before update(), so a picture arriving from here on queues a repaint
                    // of its own.
                    self->m_repaintPending = false;
                }
                if (self->view)
                    self->view->update();
            }
        });
    }
}

void PlayWindow::requestRepaint()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_destroyed)
            return;
    }
    onGui([window = std::weak_ptr<PlayWindow>(shared_from_this())] {
        if (const auto self = window.lock(); self && self->view)
            self->view->update();
    });
}

void PlayWindow::attach(const std::shared_ptr<Decoder> &decoder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_drawer = decoder;
}

void PlayWindow::detach(const Decoder *decoder)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A decoder that was replaced must not wipe its successor's picture and source rectangle.
        if (m_drawer.lock().get() != decoder)
            return;
        m_drawer.reset();
        m_picture = QImage();
        m_source = QRect();
    }
    requestRepaint();
}

void PlayWindow::setSourceRect(const QRect &rect)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_source = rect;
    }
    requestRepaint();
}

void PlayWindow::destroy()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_destroyed = true;
        m_picture = QImage();
        m_drawer.reset();
    }
    // Holding self keeps the window alive until a queued deletion runs. The view is a QPointer, so
    // when the caller's widget has already taken it along, this deletes null, which does nothing.
    const auto drop = [self = shared_from_this()] { delete self->view.data(); };
    if (onGuiThread())
        drop();
    else
        onGui(drop);
}

QImage PlayWindow::shownPicture() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_picture.isNull())
        return {};
    // Clipped to the picture: for 1920x1080 and a source of 400x400 at (1800, 0), the part copied
    // is 120x400. A rectangle wholly outside gives a null image.
    const QRect source = m_source.isEmpty() ? m_picture.rect() : m_source & m_picture.rect();
    return source.isEmpty() ? QImage() : m_picture.copy(source);
}

void PlayWindow::paint(QPainter &painter, const QRect &area)
{
    // Copied under the lock and used after it: QImage shares its pixels, so the copy is cheap, and
    // the decoder's draw runs without this mutex held.
    QImage picture;
    QRect source;
    std::shared_ptr<Decoder> drawer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_destroyed) {
            picture = m_picture;
            source = m_source.isEmpty() ? picture.rect() : m_source & picture.rect();
            drawer = m_drawer.lock();
        }
    }
    painter.fillRect(area, Qt::black);
    if (picture.isNull() || source.isEmpty())
        return;
    // The source keeps its aspect ratio: scaled to fit, centred, black bars on the other sides.
    QSize size = source.size().scaled(area.size(), Qt::KeepAspectRatio);
    // A 1920x1080 source in an 800x600 area scales to 800x450 and starts 75 pixels down.
    const QRect target(area.x() + (area.width() - size.width()) / 2,
        area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture, source);
    if (drawer)
        drawer->draw(&painter);
}

std::shared_ptr<PlayWindow> findPlayWindow(const WINDOW_CONTEXT *context)
{
    if (!context)
        return nullptr;
    WindowRegistry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto it = r.windows.find(context);
    return it == r.windows.end() ? nullptr : it->second;
}

void closeAllWindows()
{
    std::map<const WINDOW_CONTEXT *, std::shared_ptr<PlayWindow>> windows;
    {
        WindowRegistry &r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        // The map is emptied under the lock but the windows are destroyed after it, so no widget
        // is deleted with the registry locked.
        windows.swap(r.windows);
    }
    for (const auto &entry : windows)
        entry.second->destroy();
}

} // namespace Plevane

extern "C" {

int DtCreatePlayWindow(WINDOW_CONTEXT *window)
{
    int result = -1;
    auto *widget = window ? reinterpret_cast<QWidget *>(window->nativeWindow) : nullptr;
    if (Plevane::refuseWindow() < 0) {
        result = Plevane::refuseWindow();
    } else if (widget && onGuiThread() && Plevane::moduleServed(window->displayModuleId)) {
        WindowRegistry &r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        // One play window per context: a second create returns -1 and leaves the first in place.
        if (!r.windows.count(window)) {
            auto state = std::make_shared<PlayWindow>();
            state->view = new PlayView(widget, state); // owned by the caller's widget
            r.windows.emplace(window, std::move(state));
            result = 0;
        }
    }
    return Plevane::finishCall("DtCreatePlayWindow", moduleOf(window), result);
}

int DtDestoryPlayWindow(WINDOW_CONTEXT *window)
{
    std::shared_ptr<PlayWindow> state;
    {
        WindowRegistry &r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        const auto it = r.windows.find(window);
        if (it != r.windows.end()) {
            // Taken out before destroy(), so a second call for the same context finds nothing and
            // returns -1.
            state = std::move(it->second);
            r.windows.erase(it);
        }
    }
    if (state)
        state->destroy();
    return Plevane::finishCall("DtDestoryPlayWindow", moduleOf(window), state ? 0 : -1);
}

int DtCaptureWindowScreen(WINDOW_CONTEXT *window, intptr_t p)
{
    int result = -1;
    const std::shared_ptr<PlayWindow> state = Plevane::findPlayWindow(window);
    // writePng refuses a null picture before it creates anything, so a window without a picture
    // leaves no file.
    if (state && p)
        result = Plevane::writePng(state->shownPicture(), reinterpret_cast<const char *>(p));
    return Plevane::finishCall("DtCaptureWindowScreen", moduleOf(window), result);
}
}
