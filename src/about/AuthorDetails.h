// Пигмик — the author's name and the addresses the links open. The person is invented and the
// domains are reserved for examples, so no link reaches anybody real.
#pragma once

#include <QString>
#include <QUrl>

namespace author {

inline const QString kFullName = QStringLiteral("Пётр Семёнович Кисточкин");
inline const QString kNameGenitive = QStringLiteral("Петра Кисточкина");
inline const QString kMailAddress = QStringLiteral("petr@mail.test");
inline const QString kHomeHost = QStringLiteral("pigmik.example");
inline const QString kMessengerHost = QStringLiteral("icq.example.com");
inline const QString kMessengerNumber = QStringLiteral("100200300");

// The program's home page: the host alone, no path.
inline QUrl HomePage() {
    return QUrl(QStringLiteral("http://") + kHomeHost);
}

// The messenger service's page that adds the author to the user's contacts.
inline QUrl MessengerPage() {
    return QUrl(QStringLiteral("http://") + kMessengerHost +
                QStringLiteral("/whitepages/cmd.php?uin=") + kMessengerNumber +
                QStringLiteral("&action=add"));
}

inline QUrl MailPage() {
    return QUrl(QStringLiteral("mailto:") + kMailAddress);
}

}  // namespace author
