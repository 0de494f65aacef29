"""Writing a whole text to a path or to an open file, for every writer here."""


def write_text(target, text):
    """Write ``text`` to ``target``: a writable text file, or a path to create."""
    if hasattr(target, "write"):
        target.write(text)
    else:
        with open(target, "w", encoding="utf-8") as handle:
            handle.write(text)
