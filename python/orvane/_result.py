"""Result objects: dictionaries whose keys are also attributes, as scipy's."""


class Result(dict):
    """A dictionary whose keys can be read as attributes (``res.x`` is ``res["x"]``)."""

    def __getattr__(self, name):
        try:
            return self[name]
        except KeyError as error:
            raise AttributeError(name) from error

    __setattr__ = dict.__setitem__
    __delattr__ = dict.__delitem__

    def __repr__(self):
        if not self:
            return f"{type(self).__name__}()"
        width = max(len(key) for key in self) + 1
        lines = [f"{key.rjust(width)}: {value!r}" for key, value in self.items()]
        return "\n".join(lines)

    def __dir__(self):
        return list(self.keys())
