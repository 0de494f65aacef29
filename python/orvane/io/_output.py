"""Writing a whole text to a path or to an open file, for every writer here."""


def write_text(target, text, encoding="utf-8"):
    """Write ``text`` to ``target``: a writable text file, or a path to create in
    ``encoding``. Lines end in ``\\n`` on every system, as the readers count them."""
    if hasattr(target, "write"):
        target.write(text)
    else:
        with open(target, "w", encoding=encoding, newline="\n") as handle:
            handle.write(text)
