#pragma once
// The state of one play window, shared by the GUI thread (its view) and the decoder drawing in it.

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>
#include <mutex>

class QPainter;

namespace Plevane {

class Decoder;

class PlayWindow : public std::enable_shared_from_this<PlayWindow>
{
public:
    // Hands the newest picture of the decoder over (any thread) and asks the GUI thread for one
    // repaint; ignored once the decoder is no longer the window's.
    void present(const QImage &picture, const Decoder *decoder);
    // The decoder whose draw callback paints over the picture; detach clears it (and the picture)
    // only when it is still that decoder.
    void attach(const std::shared_ptr<Decoder> &decoder);
    void detach(const Decoder *decoder);
    void setSourceRect(const QRect &rect);
    void requestRepaint();
    // Nothing is drawn after it returns; the view goes on the GUI thread.
    void destroy();
    // The shown part of the picture; null without one.
    QImage shownPicture() const;

    // GUI thread only.
    void paint(QPainter &painter, const QRect &area);
    QPointer<QWidget> view;

private:
    mutable std::mutex m_mutex; // guards the members below
    QImage m_picture;
    QRect m_source; // empty: the whole picture
    std::weak_ptr<Decoder> m_drawer;
    bool m_destroyed = false;
    bool m_repaintPending = false;
};

} // namespace Plevane

struct WINDOW_CONTEXT;

namespace Plevane {
// The play window made for the context, or null.
std::shared_ptr<PlayWindow> findPlayWindow(const WINDOW_CONTEXT *context);
} // namespace Plevane
