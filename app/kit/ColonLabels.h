#pragma once

class QLabel;
class QWidget;

namespace quorvia {

/// Labels written with their colon first (":نام كلينيك ", " :آدرس"), as the windows' texts are,
/// are drawn left to right, so that the colon stands after the word, on its left, where a
/// Persian reader looks for it; the text itself stays as written. (A label lays its text out in
/// the direction of its first letter, whatever the window's direction, which would put such a
/// colon on the right.) A label whose colon comes last reads right already.
void placeColon(QLabel* label);

/// True when placeColon() draws this label.
bool isColonPlaced(const QLabel* label);

/// placeColon() for every label of the window.
void placeColons(QWidget* window);

} // namespace quorvia
