// Пигмик — the preview window by screen reader: its role, and the grip told apart from a field.
#pragma once

class Form3;

// Run once the preview's controls are built.
void MakePreviewAccessible(Form3& preview);
