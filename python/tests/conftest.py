"""Shared settings of the module's tests: the marker of the lifetime tests, which also
run with AddressSanitizer preloaded (CTest test test_python_lifetime_asan)."""


def pytest_configure(config):
    config.addinivalue_line(
        "markers", "lifetime: memory shared with numpy or views kept past their owner "
        "(also run under AddressSanitizer)")
