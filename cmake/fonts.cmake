# Placeholder: the font embedding step sets ZERVINY_FONT_SOURCES.
set(ZERVINY_FONT_SOURCES "")
