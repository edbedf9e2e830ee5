#pragma once

#include <QString>
#include <QWidget>

namespace lumiqo {

// What the windows need of an embedded browser pane. Kept free of any web
// engine header, so that code outside the selection module never pulls the
// engine in.
class WebBrowser : public QWidget {
    Q_OBJECT

public:
    // The status texts of a pane: while a page loads, and once it has loaded.
    static const QString kLoadingText;
    static const QString kDoneText;

    using QWidget::QWidget;

    virtual void Navigate(const QString& address) = 0;
    // As Navigate; an empty address is accepted and opens nothing.
    void Navigate2(const QString& address) { Navigate(address); }
    virtual void Stop() = 0;
    // The address of the page shown now.
    virtual QString LocationURL() const = 0;
    // The document of the last completed load: whether it has a body, and the
    // body's text (the text of a tagged reply holds its tags as written).
    virtual bool HasBody() const = 0;
    virtual QString BodyText() const = 0;

    // Back to what a new pane shows, for a window kept for its next load:
    // no document, no address, no history; nothing it raises meanwhile is a
    // pane event. Returns false when the pane cannot be reset (its page has
    // no renderer); ResetDone follows, from the event loop, otherwise.
    virtual bool Reset() = 0;

    // Gives the keyboard focus, within the page shown, to its first link to
    // `address`, if it has one; the pane's own focus is not changed.
    virtual void FocusLink(const QString& address) { Q_UNUSED(address) }

    // Geometry in twips, within the window.
    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void SetLeft(float twips);
    void SetTop(float twips);
    void SetWidth(float twips);
    void SetHeight(float twips);

signals:
    // Every event is raised from the event loop, never from inside a call into
    // the pane or the engine, so a handler may wait in a modal box.
    void StatusTextChange(const QString& text);
    void CommandStateChange(int command, bool enable);
    // A page asks for a new window. Setting *cancel keeps it from opening;
    // href is the link address the page asked for, empty when it gave none.
    void NewWindow2(bool* cancel, const QString& href);
    // A document finished loading; HasBody and BodyText describe it.
    void DocumentComplete();
    // A Reset has ended: the pane is as new, or, when `reset` is false, it
    // could not be made so.
    void ResetDone(bool reset);
};

}  // namespace lumiqo
