"""Writing a whole text to a path or to an open file, for every writer here."""

import os


def write_text(target, text, encoding="utf-8"):
    """Write ``text`` to ``target``: a writable text file, or a path to create in
    ``encoding``. Lines end in ``\\n`` on every system, as the readers count them."""
    if hasattr(target, "write"):
        target.write(text)
    elif isinstance(target, (str, os.PathLike)):
        with open(target, "w", encoding=encoding, newline="\n") as handle:
            handle.write(text)
    else:
        raise ValueError(f"path must be a file name (str or path-like) or a writable text "
                         f"file, not {target!r}")
