#include "PreviewKeys.h"

#include "Accessible.h"
#include "Form3.h"

void MakePreviewAccessible(Form3& preview) {
    SetAccessibleRole(&preview, QAccessible::Window);
    // The grip only resizes; it has no text a reader should offer to edit.
    SetAccessibleRole(preview.Text2, QAccessible::Grip);
    preview.Text2->setAccessibleDescription(
        QStringLiteral("Перетащите, чтобы изменить размер образца"));
}
