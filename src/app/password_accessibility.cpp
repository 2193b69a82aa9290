/*
 * Gives assistive technology a masked view of Qt Quick password inputs. The factory sees each text
 * input when its interface is first requested, attaches a watcher to it, and returns the masked
 * object only while the echo mode is password; otherwise it declines. When the echo mode changes,
 * the watcher drops the cached interface, so the next query runs the factory again and picks the
 * right kind. The masked object keeps no copy of the text: its answers are read from the live item
 * at each call.
 */
#include "app/password_accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// TextInput.Password in the QML enum.
constexpr int kPasswordEchoMode = 2;

// Both tests go through the meta-object by name, because QQuickTextInput is a private Qt class;
// controls derived from it match as well.
bool isPasswordInput(QObject *object)
{
    return object && object->inherits("QQuickTextInput") && object->property("echoMode").toInt() == kPasswordEchoMode;
}

class MaskedPasswordAccessible final : public QAccessibleObject,
                                       public QAccessibleTextInterface,
                                       public QAccessibleActionInterface {
public:
    explicit MaskedPasswordAccessible(QQuickItem *item) : QAccessibleObject(item) {}

    // The cast holds because the constructor accepts only a QQuickItem. QAccessibleObject keeps a
    // guarded pointer, so this turns null once the field is destroyed, and isValid() must hold
    // before the other methods are used.
    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }

    // What is shown on screen: one mask character per typed character.
    QString masked() const { return item()->property("displayText").toString(); }

    QWindow *window() const override { return item()->window(); }

    QRect rect() const override
    {
        // Without a window there are no screen coordinates to map to, so the rectangle is empty.
        if (!item()->window())
            return {};
        const QRectF scene = item()->mapRectToScene(QRectF(0, 0, item()->width(), item()->height()));
        return QRect(item()->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    QAccessibleInterface *parent() const override
    {
        // The nearest ancestor that assistive technology sees.
        for (QQuickItem *ancestor = item()->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
            QAccessibleInterface *candidate = QAccessible::queryAccessibleInterface(ancestor);
            // An ancestor counts only if it lists this object among its children, which keeps
            // navigation up and down the tree consistent. Items failing that are skipped, and the
            // window's interface is the last resort.
            if (candidate && candidate->indexOfChild(const_cast<MaskedPasswordAccessible *>(this)) >= 0)
                return candidate;
        }
        return item()->window() ? QAccessible::queryAccessibleInterface(item()->window()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QAccessible::Role role() const override { return QAccessible::EditableText; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.editable = !item()->property("readOnly").toBool();
        s.focusable = true;
        s.focused = item()->hasActiveFocus();
        // Marks the field as a password for assistive tools, alongside the masked value.
        s.passwordEdit = true;
        s.invisible = !item()->isVisible();
        s.disabled = !item()->isEnabled();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return accessibleName();
        case QAccessible::Value: return masked();
        case QAccessible::Description: return item()->property("placeholderText").toString();
        default: return {};
        }
    }

    // The result is a void pointer and the bases sit at different addresses in the object, so each
    // branch must cast to the exact interface requested before returning.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // Text interface, over the masked text only.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    // Selections are reported as absent, and requests to add, remove or set one are ignored.
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return item()->property("cursorPosition").toInt(); }
    void setCursorPosition(int position) override { item()->setProperty("cursorPosition", position); }
    // The end offset is exclusive: text(2, 5) takes mid(2, 3), three characters of the masked
    // string. A range running past the end is cut short.
    QString text(int start, int end) const override { return masked().mid(start, end - start); }
    int characterCount() const override { return int(masked().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = *end = 0;
        return {};
    }

    // Action interface: focusing the field is all an assistive tool may do to it.
    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString &action) override
    {
        // Any other action name is ignored, matching the single entry in actionNames().
        if (action == setFocusAction())
            item()->forceActiveFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // The QML `Accessible.name`, held by the item's attached accessibility object. Qt clears it for
    // password fields, so the label of our outlined fields (`etiqueta`) stands in.
    QString accessibleName() const
    {
        // An empty attached name is passed over, so a cleared one leads to the fallback below
        // rather than to a nameless field.
        for (QObject *child : item()->children()) {
            if (child->inherits("QQuickAccessibleAttached") && !child->property("name").toString().isEmpty())
                return child->property("name").toString();
        }
        return item()->property("etiqueta").toString();
    }
};

// The interface of an item is made once and cached, usually before QML has set the field's echo
// mode; dropping the cached one when the mode changes lets the factory decide again.
class EchoModeWatcher final : public QObject {
    Q_OBJECT
public:
    // Being a child of the input, the watcher dies with it and can be found there by the factory.
    explicit EchoModeWatcher(QObject *input) : QObject(input)
    {
        const QMetaObject *meta = input->metaObject();
        const int signal = meta->indexOfProperty("echoMode");
        // The variable holds a property index, -1 if there is no such property. The notify signal
        // is known only at run time as a QMetaMethod, and that form of connect needs the slot as a
        // QMetaMethod too, hence the lookup by name; renaming the slot means changing the string.
        if (signal >= 0 && meta->property(signal).hasNotifySignal())
            connect(input, meta->property(signal).notifySignal(), this,
                    metaObject()->method(metaObject()->indexOfSlot("dropCachedInterface()")));
    }

public slots:
    void dropCachedInterface()
    {
        // The query returns the cached interface, or makes one if none exists; deleting it by id
        // empties the cache entry.
        if (QAccessibleInterface *cached = QAccessible::queryAccessibleInterface(parent()))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
    }
};

QAccessibleInterface *passwordFactory(const QString &, QObject *object)
{
    if (!object || !object->inherits("QQuickTextInput"))
        return nullptr;
    // The factory runs again after each dropped interface, so without this check every echo mode
    // change would add another watcher.
    if (!object->findChild<EchoModeWatcher *>(QString(), Qt::FindDirectChildrenOnly))
        new EchoModeWatcher(object);
    if (isPasswordInput(object))
        return new MaskedPasswordAccessible(static_cast<QQuickItem *>(object));
    // Null passes the object on to the other installed factories.
    return nullptr;
}

} // namespace

void installPasswordAccessibility()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(passwordFactory);
    installed = true;
}

#include "password_accessibility.moc"
