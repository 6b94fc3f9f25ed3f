"""What the web tests wait with: a state, polled, with a generous limit."""
import time


def wait_until(cond, what, timeout=20):
    """cond()'s first true value; AssertionError after timeout seconds."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = cond()
        if value:
            return value
        time.sleep(0.03)
    raise AssertionError(f"gave up waiting for {what}")
