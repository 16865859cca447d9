// Another client of the X display that asks for the clipboard the way other programs do
// (clipboard managers at once, several conversions in one MULTIPLE request) and takes in the
// answers, large ones in pieces.
#pragma once

#include <xcb/xcb.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <utility>
#include <vector>

// Asks for the CLIPBOARD selection from its own 1x1 window on the display that DISPLAY names, and
// gathers the answers. A request is made with Ask or AskMultiple. Read is then called until the
// wanted entries appear, because it only drains events that are already queued. For a MULTIPLE
// request, the caller fills asked_ with the pairs' properties in request order before reading.
class ClipboardRequestor {
  public:
    // The window selects property-change events so that the PropertyNotify events of an INCR
    // transfer reach Read. Without the mask, a large answer would stall after its first piece.
    ClipboardRequestor() : connection_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                          &mask);
        // Flushed so the window exists on the server before any request names it as requestor.
        xcb_flush(connection_);
    }
    ~ClipboardRequestor() { xcb_disconnect(connection_); }

    // Interns the name and creates the atom if it does not exist yet (only_if_exists is false).
    // Each call is a round trip to the server.
    xcb_atom_t Atom(const QByteArray& name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, false, name.size(), name.constData()),
            nullptr);
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        return atom;
    }

    // One MULTIPLE request for the (target, property) pairs, answered into "PAIRS".
    void AskMultiple(const QList<std::pair<QByteArray, QByteArray>>& pairs) {
        // Target and property alternate. For example, {("UTF8_STRING","A"),("TEXT","B")} gives
        // four atoms, written as one ATOM_PAIR list of 32-bit items.
        std::vector<xcb_atom_t> atoms;
        for (const auto& [target, property] : pairs) {
            atoms.push_back(Atom(target));
            atoms.push_back(Atom(property));
        }
        // The list has to be on the window before the convert request, because the owner reads the
        // pairs from the property that the request names.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, Atom("PAIRS"),
                            Atom("ATOM_PAIR"), 32, atoms.size(), atoms.data());
        xcb_convert_selection(connection_, window_, Atom("CLIPBOARD"), Atom("MULTIPLE"),
                              Atom("PAIRS"), XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    // The property is named after the target, so the answer ends up in data under the target's own
    // name.
    void Ask(const QByteArray& target) {
        xcb_convert_selection(connection_, window_, Atom("CLIPBOARD"), Atom(target), Atom(target),
                              XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    // Takes in whatever has arrived.
    void Read() {
        // xcb_poll_for_event never blocks, so the loop ends as soon as the queue is empty, even if
        // an answer is still on its way.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The high bit marks an event sent with SendEvent, as an owner sends its
            // SelectionNotify. It is masked off so such events match the type constants.
            const int type = event->response_type & ~0x80;
            if (type == XCB_SELECTION_NOTIFY) {
                const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
                // The target is recorded even when the owner refused it, which it shows by
                // replying with property None.
                answered << Name(notify->target);
                if (notify->target == Atom("MULTIPLE") && notify->property != XCB_ATOM_NONE) {
                    TakeMultiple(notify->property);
                } else if (notify->property != XCB_ATOM_NONE) {
                    Take(notify->property);
                }
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                // Only a new value on a property that is in the middle of an INCR transfer counts.
                // Deletions, including the ones Take causes itself, are ignored. So is the PAIRS
                // write from AskMultiple.
                if (change->state == XCB_PROPERTY_NEW_VALUE && pieces_.contains(change->atom))
                    Take(change->atom);
            }
            std::free(event);
        }
    }

    QStringList answered;                  // targets, in the order answered
    QMap<QString, QByteArray> data;        // each property's data once complete
    QMap<QString, QString> pairsAnswered;  // MULTIPLE: each pair's property, or "None"

  private:
    // Atom 0 is named "None" without asking the server.
    QString Name(xcb_atom_t atom) {
        if (atom == XCB_ATOM_NONE) return QStringLiteral("None");
        xcb_get_atom_name_reply_t* reply =
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr);
        const QString name = QString::fromLatin1(xcb_get_atom_name_name(reply),
                                                 xcb_get_atom_name_name_length(reply));
        std::free(reply);
        return name;
    }
    // Reads from offset 0 with a length limit of 0x7FFFFFF 32-bit units, so one reply holds the
    // whole property. With remove set, the server deletes the property after the read.
    xcb_get_property_reply_t* Get(xcb_atom_t property, bool remove) {
        return xcb_get_property_reply(connection_,
                                      xcb_get_property(connection_, remove, window_, property,
                                                       XCB_GET_PROPERTY_TYPE_ANY, 0, 0x7FFFFFF),
                                      nullptr);
    }
    // Reads the pairs list without deleting it. The owner has rewritten it, putting None in place
    // of each property it refused. The atoms are copied out before the reply is freed. The loop
    // ignores a trailing odd atom. For example, with asked_ {A,B} and the answer
    // [UTF8_STRING,A,TEXT,None], pairsAnswered becomes {"A":"A","B":"None"} and only A is taken.
    // An index beyond asked_ yields atom 0 and so the key "None".
    void TakeMultiple(xcb_atom_t property) {
        xcb_get_property_reply_t* reply = Get(property, false);
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        std::vector<xcb_atom_t> pairs(atoms, atoms + count);
        std::free(reply);
        // Each property named in the pairs list was the owner's (its original name is the key).
        for (int i = 0; i + 1 < count; i += 2) {
            pairsAnswered[Name(asked_.value(i / 2))] = Name(pairs[i + 1]);
            if (pairs[i + 1] != XCB_ATOM_NONE) Take(pairs[i + 1]);
        }
    }
    // Reads and deletes the property. In an INCR transfer, that deletion is what lets the owner
    // write the next piece. The first INCR reply opens an empty entry in pieces_ and drops its
    // value. Each later non-empty piece is appended. An empty piece ends the transfer and moves
    // the joined bytes into data. For example, INCR, "abc", "de", "" gives "abcde". A property
    // that is not in pieces_ is a whole answer and is stored at once.
    void Take(xcb_atom_t property) {
        xcb_get_property_reply_t* reply = Get(property, true);
        const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        const bool incr = reply->type == Atom("INCR");
        std::free(reply);
        xcb_flush(connection_);
        if (incr) {
            // operator[] inserts an empty QByteArray, which marks the property as being collected.
            pieces_[property];
        } else if (!pieces_.contains(property)) {
            data[Name(property)] = bytes;
        } else if (bytes.isEmpty()) {
            data[Name(property)] = pieces_.take(property);
        } else {
            pieces_[property] += bytes;
        }
    }

    xcb_connection_t* connection_;
    xcb_window_t window_ = 0;
    // Properties in the middle of an INCR transfer, with the bytes received so far.
    QMap<xcb_atom_t, QByteArray> pieces_;

  public:
    // Read by TakeMultiple by position (pair i at index i), so it must list the pairs in the same
    // order as the AskMultiple request.
    QList<xcb_atom_t> asked_;  // the properties of the pairs, in order
};
