#!/usr/bin/env python3
"""Writes the 48 window skins resources/skins/1.skn ... 48.skn (Qt style sheets).

Every skin is the same style sheet template filled from a palette that is derived from a few
seed values (family, background hue, accent hue). Text colours are pushed away from their
background until they reach a contrast ratio of 5:1, so every skin stays readable.

Run from anywhere: python3 scripts/make-skins.py
"""

import colorsys
import os
import string
import sys

MIN_CONTRAST = 5.0

# number: (title, family, background hue, background saturation, accent hue, accent saturation)
# Families: "light", "dark", "contrast". Hues in degrees, saturations 0 ... 1.
SKINS = [
    # Light neutrals
    ("Light grey, blue", "light", 215, 0.06, 212, 0.62),
    ("Light grey, teal", "light", 200, 0.05, 180, 0.55),
    ("Light grey, green", "light", 120, 0.04, 140, 0.45),
    ("Light grey, slate", "light", 220, 0.08, 220, 0.25),
    # Warm paper
    ("Paper, brown", "light", 40, 0.45, 28, 0.45),
    ("Paper, terracotta", "light", 30, 0.40, 12, 0.55),
    ("Paper, olive", "light", 48, 0.38, 65, 0.40),
    ("Paper, burgundy", "light", 35, 0.35, 350, 0.50),
    # Cool blue
    ("Cool blue, navy", "light", 210, 0.40, 218, 0.60),
    ("Cool blue, sky", "light", 200, 0.45, 200, 0.75),
    ("Cool blue, indigo", "light", 225, 0.35, 235, 0.50),
    ("Cool blue, steel", "light", 205, 0.25, 205, 0.30),
    # Green
    ("Sage, forest", "light", 110, 0.20, 130, 0.45),
    ("Mint, emerald", "light", 150, 0.35, 155, 0.65),
    ("Sage, olive", "light", 90, 0.22, 80, 0.45),
    ("Mint, pine", "light", 160, 0.25, 170, 0.50),
    # Teal
    ("Aqua, teal", "light", 180, 0.35, 178, 0.65),
    ("Aqua, petrol", "light", 190, 0.30, 195, 0.55),
    ("Aqua, cyan", "light", 185, 0.45, 188, 0.80),
    ("Aqua, jade", "light", 170, 0.30, 160, 0.55),
    # Violet
    ("Lavender, purple", "light", 265, 0.35, 270, 0.45),
    ("Lavender, plum", "light", 285, 0.25, 295, 0.40),
    ("Lavender, indigo", "light", 250, 0.35, 248, 0.50),
    ("Lilac, orchid", "light", 300, 0.25, 310, 0.45),
    # Rose
    ("Blush, rose", "light", 350, 0.40, 345, 0.55),
    ("Blush, raspberry", "light", 340, 0.35, 330, 0.60),
    ("Blush, mauve", "light", 320, 0.20, 320, 0.30),
    ("Peach, coral", "light", 15, 0.50, 8, 0.65),
    # Dark slate
    ("Slate, sky", "dark", 215, 0.18, 205, 0.75),
    ("Slate, teal", "dark", 210, 0.16, 175, 0.60),
    ("Slate, amber", "dark", 220, 0.14, 38, 0.85),
    ("Slate, lime", "dark", 205, 0.14, 95, 0.55),
    # Charcoal
    ("Charcoal, orange", "dark", 30, 0.04, 25, 0.85),
    ("Charcoal, blue", "dark", 0, 0.00, 215, 0.80),
    ("Charcoal, green", "dark", 90, 0.03, 135, 0.50),
    ("Charcoal, red", "dark", 0, 0.04, 355, 0.70),
    # Midnight
    ("Midnight, cyan", "dark", 228, 0.45, 190, 0.80),
    ("Midnight, gold", "dark", 230, 0.40, 45, 0.85),
    ("Midnight, violet", "dark", 240, 0.40, 265, 0.70),
    ("Midnight, pink", "dark", 235, 0.38, 330, 0.65),
    # Deep tones
    ("Forest night, mint", "dark", 150, 0.25, 150, 0.50),
    ("Espresso, caramel", "dark", 25, 0.22, 32, 0.65),
    ("Aubergine, lilac", "dark", 290, 0.22, 285, 0.50),
    ("Deep teal, aqua", "dark", 185, 0.35, 180, 0.60),
    # High contrast
    ("High contrast, white on black", "contrast", 0, 0.0, 55, 1.0),
    ("High contrast, black on white", "contrast", 0, 0.0, 220, 1.0),
    ("High contrast, white on navy", "contrast", 225, 0.7, 55, 1.0),
    ("High contrast, black on ivory, blue", "contrast", 50, 0.6, 230, 1.0),
]


def hsl(h, s, l):
    r, g, b = colorsys.hls_to_rgb((h % 360) / 360.0, max(0.0, min(1.0, l)), max(0.0, min(1.0, s)))
    return (round(r * 255), round(g * 255), round(b * 255))


def to_hls(c):
    h, l, s = colorsys.rgb_to_hls(*(v / 255.0 for v in c))
    return h * 360.0, l, s


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def luminance(c):
    def channel(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4

    r, g, b = (channel(v) for v in c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    if la < lb:
        la, lb = lb, la
    return (la + 0.05) / (lb + 0.05)


def fit(fg, backgrounds, ratio=MIN_CONTRAST):
    """Moves fg's lightness away from its backgrounds until it reaches `ratio` on all of them."""

    def ok(c):
        return all(contrast(c, bg) >= ratio for bg in backgrounds)

    if ok(fg):
        return fg
    h, l, s = to_hls(fg)
    # Prefer the direction with more room: towards black on light backgrounds, white on dark.
    towards_black = contrast((0, 0, 0), backgrounds[0]) >= contrast((255, 255, 255), backgrounds[0])
    for step in (-0.01, 0.01) if towards_black else (0.01, -0.01):
        x = l
        while 0.0 <= x <= 1.0:
            x += step
            c = hsl(h, s, x)
            if ok(c):
                return c
    sys.exit("no readable text colour for backgrounds %s" % (backgrounds,))


def shade(bg, fg, ratio=MIN_CONTRAST):
    """Moves a background's lightness away from fg until fg reads on it with `ratio`."""
    return fit(bg, [fg], ratio)


def hexc(c):
    return "#%02x%02x%02x" % c


def light_palette(h, s, ah, a_s, variant):
    p = {}
    p["window"] = hsl(h, s, 0.95)
    p["panel"] = hsl(h, s, 0.975)
    p["panel_border"] = hsl(h, s * 0.8, 0.80)
    p["base"] = hsl(h, s, 0.995)
    p["alt_base"] = hsl(h, s, 0.965)
    p["accent"] = fit(hsl(ah, a_s, 0.40), [(255, 255, 255)])
    p["on_accent"] = fit((255, 255, 255), [p["accent"]])
    p["text"] = fit(hsl(h, min(s, 0.35), 0.16), [p["window"], p["panel"]])
    p["base_text"] = fit(hsl(h, min(s, 0.35), 0.12), [p["base"], p["alt_base"]])
    p["input_border"] = hsl(h, s * 0.6, 0.70)
    p["button"] = hsl(h, s, 0.905)
    p["button_border"] = hsl(h, s * 0.7, 0.72)
    p["button_hover"] = shade(mix(p["button"], p["accent"], 0.14), p["text"])
    p["button_pressed"] = shade(mix(p["button"], p["accent"], 0.28), p["text"])
    p["button_text"] = fit(p["text"], [p["button"], p["button_hover"], p["button_pressed"]])
    p["button_hover_text"] = p["button_text"]
    p["disabled_bg"] = hsl(h, s * 0.5, 0.92)
    p["disabled_border"] = hsl(h, s * 0.5, 0.82)
    p["disabled_text"] = hsl(h, s * 0.3, 0.60)
    if variant == 0:
        # Deep menu: a dark accent column with mid-accent buttons and light captions.
        p["menu_bg"] = hsl(ah, a_s * 0.75, 0.26)
        p["menu_border"] = hsl(ah, a_s * 0.75, 0.20)
        p["menu_button"] = shade(hsl(ah, a_s * 0.65, 0.34), (255, 255, 255))
        p["menu_button_border"] = hsl(ah, a_s * 0.65, 0.42)
        p["menu_hover"] = hsl(ah, a_s * 0.8, 0.90)
        p["menu_pressed"] = hsl(ah, a_s * 0.8, 0.80)
        p["menu_text"] = fit((255, 255, 255), [p["menu_button"]])
        p["head_bg"] = shade(hsl(ah, a_s * 0.75, 0.28), (255, 255, 255))
        p["head_rule"] = hsl(ah, a_s, 0.55)
        p["head_text"] = fit((255, 255, 255), [p["head_bg"]])
    else:
        # Soft menu: a tinted column with light buttons and accent captions.
        p["menu_bg"] = hsl(ah, a_s * 0.45, 0.86)
        p["menu_border"] = hsl(ah, a_s * 0.45, 0.74)
        p["menu_button"] = hsl(ah, a_s * 0.3, 0.975)
        p["menu_button_border"] = hsl(ah, a_s * 0.45, 0.72)
        p["menu_hover"] = p["accent"]
        p["menu_pressed"] = hsl(ah, a_s, 0.30)
        p["menu_text"] = fit(hsl(ah, a_s, 0.28), [p["menu_button"]])
        p["head_bg"] = hsl(ah, a_s * 0.35, 0.90)
        p["head_rule"] = p["accent"]
        p["head_text"] = fit(hsl(ah, a_s, 0.25), [p["head_bg"]])
    p["menu_hover_border"] = p["accent"]
    p["menu_hover_text"] = fit(
        (255, 255, 255) if luminance(p["menu_hover"]) < 0.3 else hsl(ah, a_s, 0.18), [p["menu_hover"]]
    )
    p["menu_pressed_text"] = fit(p["menu_hover_text"], [p["menu_pressed"]])
    p["menu_disabled"] = mix(p["menu_bg"], p["menu_button"], 0.5)
    p["menu_disabled_text"] = mix(p["menu_disabled"], p["menu_text"], 0.45)
    p["hint_bg"] = hsl(ah, a_s * 0.55, 0.93)
    p["hint_border"] = hsl(ah, a_s * 0.5, 0.75)
    p["hint_text"] = fit(hsl(ah, a_s, 0.22), [p["hint_bg"]])
    p["header"] = hsl(h, s, 0.88)
    p["header_text"] = fit(p["text"], [p["header"]])
    p["grid"] = hsl(h, s * 0.6, 0.82)
    p["track"] = hsl(h, s, 0.92)
    p["handle"] = hsl(h, s * 0.6, 0.70)
    p["handle_hover"] = p["accent"]
    p["indicator_border"] = hsl(h, s * 0.6, 0.55)
    p["tip_bg"] = hsl(ah, a_s * 0.3, 0.18)
    p["tip_border"] = hsl(ah, a_s * 0.3, 0.10)
    p["tip_text"] = fit((250, 250, 250), [p["tip_bg"]])
    p["link"] = fit(p["accent"], [p["window"], p["panel"]])
    return p


def dark_palette(h, s, ah, a_s, variant):
    p = {}
    p["window"] = hsl(h, s, 0.13)
    p["panel"] = hsl(h, s, 0.17)
    p["panel_border"] = hsl(h, s, 0.27)
    p["base"] = hsl(h, s, 0.09)
    p["alt_base"] = hsl(h, s, 0.12)
    p["accent"] = fit(hsl(ah, a_s, 0.62), [p["base"], p["window"]], 4.5)
    p["on_accent"] = fit(hsl(ah, a_s, 0.10), [p["accent"]])
    p["text"] = fit(hsl(h, min(s, 0.25), 0.88), [p["window"], p["panel"]])
    p["base_text"] = fit(hsl(h, min(s, 0.25), 0.90), [p["base"], p["alt_base"]])
    p["input_border"] = hsl(h, s, 0.32)
    p["button"] = hsl(h, s, 0.23)
    p["button_border"] = hsl(h, s, 0.34)
    p["button_hover"] = shade(mix(p["button"], p["accent"], 0.18), p["text"])
    p["button_pressed"] = shade(mix(p["button"], p["accent"], 0.32), p["text"])
    p["button_text"] = fit(p["text"], [p["button"], p["button_hover"], p["button_pressed"]])
    p["button_hover_text"] = p["button_text"]
    p["disabled_bg"] = hsl(h, s, 0.16)
    p["disabled_border"] = hsl(h, s, 0.22)
    p["disabled_text"] = hsl(h, s * 0.5, 0.42)
    if variant == 0:
        # Accent-ruled menu: near-black column, dark buttons, accent on hover.
        p["menu_bg"] = hsl(h, s, 0.085)
        p["menu_border"] = hsl(h, s, 0.22)
        p["menu_button"] = hsl(h, s, 0.19)
        p["menu_button_border"] = hsl(ah, a_s * 0.6, 0.32)
        p["menu_hover"] = p["accent"]
        p["menu_pressed"] = hsl(ah, a_s, 0.48)
        p["menu_text"] = fit(hsl(ah, a_s * 0.35, 0.88), [p["menu_button"]])
        p["head_bg"] = hsl(h, s, 0.085)
        p["head_rule"] = p["accent"]
        p["head_text"] = fit(hsl(ah, a_s, 0.72), [p["head_bg"]])
    else:
        # Tinted menu: a deep accent column with light captions.
        p["menu_bg"] = hsl(ah, a_s * 0.45, 0.16)
        p["menu_border"] = hsl(ah, a_s * 0.45, 0.26)
        p["menu_button"] = hsl(ah, a_s * 0.45, 0.24)
        p["menu_button_border"] = hsl(ah, a_s * 0.45, 0.34)
        p["menu_hover"] = hsl(ah, a_s * 0.6, 0.80)
        p["menu_pressed"] = p["accent"]
        p["menu_text"] = fit(hsl(ah, a_s * 0.3, 0.94), [p["menu_button"]])
        p["head_bg"] = hsl(ah, a_s * 0.45, 0.22)
        p["head_rule"] = p["accent"]
        p["head_text"] = fit(hsl(ah, a_s * 0.3, 0.95), [p["head_bg"]])
    p["menu_hover_border"] = p["accent"]
    p["menu_hover_text"] = fit(hsl(ah, a_s, 0.10), [p["menu_hover"]])
    p["menu_pressed_text"] = fit(p["menu_hover_text"], [p["menu_pressed"]])
    p["menu_disabled"] = mix(p["menu_bg"], p["menu_button"], 0.5)
    p["menu_disabled_text"] = mix(p["menu_disabled"], p["menu_text"], 0.45)
    p["hint_bg"] = hsl(ah, a_s * 0.4, 0.20)
    p["hint_border"] = hsl(ah, a_s * 0.5, 0.36)
    p["hint_text"] = fit(hsl(ah, a_s * 0.5, 0.85), [p["hint_bg"]])
    p["header"] = hsl(h, s, 0.20)
    p["header_text"] = fit(p["text"], [p["header"]])
    p["grid"] = hsl(h, s, 0.25)
    p["track"] = hsl(h, s, 0.11)
    p["handle"] = hsl(h, s, 0.34)
    p["handle_hover"] = p["accent"]
    p["indicator_border"] = hsl(h, s, 0.50)
    p["tip_bg"] = hsl(ah, a_s * 0.3, 0.90)
    p["tip_border"] = p["accent"]
    p["tip_text"] = fit(hsl(ah, a_s * 0.3, 0.12), [p["tip_bg"]])
    p["link"] = fit(p["accent"], [p["window"], p["panel"]])
    return p


def contrast_palette(h, s, ah, a_s, number):
    """Four high-contrast skins: pure text colours, strong borders, a saturated accent."""
    dark = number in (45, 47)
    p = {}
    if number == 45:
        bg, fg, accent = (0, 0, 0), (255, 255, 255), (255, 230, 0)
    elif number == 46:
        bg, fg, accent = (255, 255, 255), (0, 0, 0), (0, 56, 168)
    elif number == 47:
        bg, fg, accent = (0, 24, 72), (255, 255, 255), (255, 214, 0)
    else:
        bg, fg, accent = (255, 250, 225), (0, 0, 0), (0, 40, 150)
    on_accent = (0, 0, 0) if dark else (255, 255, 255)
    p["window"] = bg
    p["panel"] = bg
    p["panel_border"] = fg
    p["base"] = (0, 0, 0) if dark and number == 45 else (bg if dark else (255, 255, 255))
    p["alt_base"] = mix(p["base"], fg, 0.08)
    p["accent"] = accent
    p["on_accent"] = on_accent
    p["text"] = fg
    p["base_text"] = fg
    p["input_border"] = fg
    p["button"] = bg
    p["button_border"] = fg
    p["button_hover"] = accent
    p["button_pressed"] = accent
    p["button_text"] = fg
    p["button_hover_text"] = on_accent
    p["disabled_bg"] = bg
    p["disabled_border"] = mix(bg, fg, 0.5)
    p["disabled_text"] = mix(bg, fg, 0.55)
    p["menu_bg"] = bg
    p["menu_border"] = fg
    p["menu_button"] = bg
    p["menu_button_border"] = fg
    p["menu_hover"] = accent
    p["menu_pressed"] = fg
    p["menu_text"] = fg
    p["menu_hover_border"] = fg
    p["menu_hover_text"] = on_accent
    p["menu_pressed_text"] = bg
    p["menu_disabled"] = bg
    p["menu_disabled_text"] = mix(bg, fg, 0.55)
    p["head_bg"] = bg
    p["head_rule"] = accent
    p["head_text"] = accent if dark else fg
    p["hint_bg"] = bg
    p["hint_border"] = accent
    p["hint_text"] = fg
    p["header"] = fg
    p["header_text"] = bg
    p["grid"] = mix(bg, fg, 0.6)
    p["track"] = bg
    p["handle"] = mix(bg, fg, 0.6)
    p["handle_hover"] = accent
    p["indicator_border"] = fg
    p["tip_bg"] = fg
    p["tip_border"] = accent
    p["tip_text"] = bg
    p["link"] = accent
    return p


TEMPLATE = string.Template(
    """/* Quorvia skin $number: $title.
   Generated by scripts/make-skins.py from its palette table; edit the table, not this file. */

QWidget {
    background-color: $window;
    color: $text;
    selection-background-color: $accent;
    selection-color: $on_accent;
}
QWidget:disabled {
    color: $disabled_text;
}
QLabel, QRadioButton, QCheckBox {
    background-color: transparent;
}

/* Panels of the main window */
QFrame#Frame10, QFrame#Frame8, QFrame#Frame6, QFrame#Frame9, QFrame#Frame1, QGroupBox {
    background-color: $panel;
    border: $border_width solid $panel_border;
    border-radius: 6px;
}
QGroupBox {
    margin-top: 10px;
    padding-top: 4px;
}
QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    padding: 0px 6px;
    color: $link;
    background-color: transparent;
}

/* Heading and hint line */
QLabel#SkinLabel1 {
    background-color: $head_bg;
    color: $head_text;
    border: none;
    border-bottom: 2px solid $head_rule;
    border-radius: 4px;
    padding: 1px 8px;
}
QLabel#SkinLabel2 {
    background-color: $hint_bg;
    color: $hint_text;
    border: 1px solid $hint_border;
    border-radius: 4px;
    padding: 1px 8px;
}

/* Buttons */
QPushButton {
    background-color: $button;
    color: $button_text;
    border: $border_width solid $button_border;
    border-radius: 4px;
    padding: 2px 8px;
}
QPushButton:default {
    border-color: $accent;
}
QPushButton:hover {
    background-color: $button_hover;
    color: $button_hover_text;
    border-color: $accent;
}
QPushButton:pressed, QPushButton:checked {
    background-color: $button_pressed;
    color: $button_hover_text;
    border-color: $accent;
}
QPushButton:disabled {
    background-color: $disabled_bg;
    color: $disabled_text;
    border-color: $disabled_border;
}

/* Main menu */
QFrame#Frame7 {
    background-color: $menu_bg;
    border: $border_width solid $menu_border;
    border-radius: 6px;
}
QFrame#Frame7 QPushButton {
    background-color: $menu_button;
    color: $menu_text;
    border: $border_width solid $menu_button_border;
    border-radius: 4px;
}
QFrame#Frame7 QPushButton:hover {
    background-color: $menu_hover;
    color: $menu_hover_text;
    border-color: $menu_hover_border;
}
QFrame#Frame7 QPushButton:pressed {
    background-color: $menu_pressed;
    color: $menu_pressed_text;
}
QFrame#Frame7 QPushButton:disabled {
    background-color: $menu_disabled;
    color: $menu_disabled_text;
}

/* Text boxes and lists */
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QComboBox {
    background-color: $base;
    color: $base_text;
    border: $border_width solid $input_border;
    border-radius: 3px;
    padding: 1px 4px;
}
QLineEdit:hover, QTextEdit:hover, QPlainTextEdit:hover, QSpinBox:hover, QComboBox:hover {
    border-color: $handle;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QComboBox:focus {
    border-color: $accent;
}
QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QSpinBox:disabled, QComboBox:disabled {
    background-color: $disabled_bg;
    color: $disabled_text;
    border-color: $disabled_border;
}
QComboBox::drop-down {
    border: none;
    width: 18px;
}
/* A down arrow drawn as a wedge of a conical gradient: skins carry no pictures. */
QComboBox::down-arrow {
    image: none;
    width: 10px;
    height: 6px;
    background: qconicalgradient(cx:0.5, cy:1, angle:0, stop:0 transparent, stop:0.135 transparent,
        stop:0.14 $base_text, stop:0.36 $base_text, stop:0.365 transparent, stop:1 transparent);
}
QComboBox::down-arrow:disabled {
    background: qconicalgradient(cx:0.5, cy:1, angle:0, stop:0 transparent, stop:0.135 transparent,
        stop:0.14 $disabled_text, stop:0.36 $disabled_text, stop:0.365 transparent, stop:1 transparent);
}
QComboBox QAbstractItemView {
    background-color: $base;
    color: $base_text;
    border: 1px solid $accent;
    selection-background-color: $accent;
    selection-color: $on_accent;
    outline: 0px;
}
QTableView, QListView, QTreeView {
    background-color: $base;
    alternate-background-color: $alt_base;
    color: $base_text;
    gridline-color: $grid;
    border: $border_width solid $input_border;
    selection-background-color: $accent;
    selection-color: $on_accent;
}
QHeaderView::section {
    background-color: $header;
    color: $header_text;
    border: none;
    border-right: 1px solid $grid;
    border-bottom: 1px solid $grid;
    padding: 2px 6px;
}
QTableCornerButton::section {
    background-color: $header;
    border: none;
    border-bottom: 1px solid $grid;
}

/* Choices */
QRadioButton, QCheckBox {
    spacing: 6px;
}
QRadioButton::indicator, QCheckBox::indicator {
    width: 12px;
    height: 12px;
    border: 1px solid $indicator_border;
    background-color: $base;
}
QRadioButton::indicator {
    border-radius: 7px;
}
QCheckBox::indicator {
    border-radius: 3px;
}
QRadioButton::indicator:hover, QCheckBox::indicator:hover {
    border-color: $accent;
}
QRadioButton::indicator:checked {
    border-color: $accent;
    background-color: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,
        stop:0 $accent, stop:0.55 $accent, stop:0.65 $base, stop:1 $base);
}
QCheckBox::indicator:checked {
    border-color: $accent;
    background-color: $accent;
    image: url($tick);
}
QRadioButton::indicator:disabled, QCheckBox::indicator:disabled {
    border-color: $disabled_border;
    background-color: $disabled_bg;
}

/* Scroll bars */
QScrollBar:vertical {
    background-color: $track;
    width: 12px;
    margin: 0px;
    border: none;
}
QScrollBar:horizontal {
    background-color: $track;
    height: 12px;
    margin: 0px;
    border: none;
}
QScrollBar::handle:vertical {
    background-color: $handle;
    min-height: 24px;
    margin: 2px;
    border-radius: 4px;
}
QScrollBar::handle:horizontal {
    background-color: $handle;
    min-width: 24px;
    margin: 2px;
    border-radius: 4px;
}
QScrollBar::handle:hover {
    background-color: $handle_hover;
}
QScrollBar::add-line, QScrollBar::sub-line {
    width: 0px;
    height: 0px;
    border: none;
    background: none;
}
QScrollBar::add-page, QScrollBar::sub-page {
    background: none;
}

/* Pop-ups */
QToolTip {
    background-color: $tip_bg;
    color: $tip_text;
    border: 1px solid $tip_border;
    padding: 2px 6px;
}
QMenu {
    background-color: $base;
    color: $base_text;
    border: 1px solid $input_border;
}
QMenu::item:selected {
    background-color: $accent;
    color: $on_accent;
}
QMenu::item:disabled {
    color: $disabled_text;
}
QProgressBar {
    background-color: $base;
    color: $base_text;
    border: $border_width solid $input_border;
    border-radius: 3px;
    text-align: center;
}
QProgressBar::chunk {
    background-color: $accent;
}
QMessageBox, QInputDialog {
    background-color: $window;
}
"""
)


def palette_for(number, seed):
    title, family, h, s, ah, a_s = seed
    if family == "contrast":
        p = contrast_palette(h, s, ah, a_s, number)
    elif family == "dark":
        p = dark_palette(h, s, ah, a_s, number % 2)
    else:
        p = light_palette(h, s, ah, a_s, (number + 1) % 2)
    return title, family, p


def png(width, height, rgba_rows):
    """A PNG file's bytes from rows of (r, g, b, a) tuples."""
    import struct
    import zlib

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rgba_rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def tick_rows(size, colour):
    """A check mark in `colour` on a transparent square, anti-aliased by 4 x 4 supersampling."""
    points = [(0.22, 0.52), (0.42, 0.72), (0.80, 0.28)]
    width = 0.13

    def distance(x, y):
        best = 9.0
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            best = min(best, ((x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2) ** 0.5)
        return best

    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            inside = sum(
                distance((px + (i + 0.5) / 4) / size, (py + (j + 0.5) / 4) / size) <= width / 2
                for i in range(4)
                for j in range(4)
            )
            row.append(colour + (round(255 * inside / 16),))
        rows.append(row)
    return rows


# The check mark of a ticked box, drawn on the accent colour in the colour of text on the accent.
TICKS = {"light": (255, 255, 255), "dark": (0, 0, 0)}


def tick_for(on_accent):
    r, g, b = on_accent
    return ":/skin/tick-%s.png" % ("light" if 0.299 * r + 0.587 * g + 0.114 * b > 127 else "dark")


def main():
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "skins")
    os.makedirs(out_dir, exist_ok=True)
    tick_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "ticks")
    os.makedirs(tick_dir, exist_ok=True)
    for name, colour in TICKS.items():
        with open(os.path.join(tick_dir, "tick-%s.png" % name), "wb") as f:
            f.write(png(24, 24, tick_rows(24, colour)))
    for number, seed in enumerate(SKINS, start=1):
        title, family, p = palette_for(number, seed)
        values = {k: hexc(v) for k, v in p.items()}
        values["number"] = str(number)
        values["title"] = title
        values["border_width"] = "2px" if family == "contrast" else "1px"
        values["tick"] = tick_for(p["on_accent"])
        text = TEMPLATE.substitute(values)
        with open(os.path.join(out_dir, "%d.skn" % number), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    print("wrote %d skins to %s" % (len(SKINS), os.path.normpath(out_dir)))


if __name__ == "__main__":
    main()
