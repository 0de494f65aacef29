"""The one exception every reader raises for a malformed file."""


class FormatError(ValueError):
    """A file does not follow its format.

    The message names the file, the line (1-based; absent when the problem is
    the file as a whole, such as a missing end marker) and what was expected
    there, so a user can open the file at that line and see the fault.

    Attributes
    ----------
    path : str
        The file as it was given to the reader.
    line : int or None
        1-based line number, or None for a fault of the whole file.
    expected : str
        What the reader expected to find.
    """

    def __init__(self, path, line, expected, found=None):
        self.path = str(path)
        self.line = line
        self.expected = expected
        self.found = found
        where = f"{self.path}:{line}" if line is not None else self.path
        message = f"{where}: expected {expected}"
        if found is not None:
            # A token of thousands of digits would make a message no one reads.
            shown = found if len(str(found)) <= 80 else f"{str(found)[:60]}... " \
                f"({len(str(found))} characters)"
            message += f", found {shown!r}"
        super().__init__(message)
