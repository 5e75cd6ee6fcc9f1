from rig.common import wait_until
from rig.desktop import BUTTON_HEIGHT, MAIN_BUTTON


def test_the_window_opens_and_closing_it_ends_the_program(app):
    running = app()
    running.wait_for_window("brisvane")
    running.close_window()
    assert running.wait_for_exit() == 0


def test_first_connection_a_second_window_and_the_next_start(account, app, area_of, sshd):
    def click_main_button(window):
        left, top, right, bottom = area_of(window, MAIN_BUTTON, heights=[BUTTON_HEIGHT])
        window.click((left + right) // 2, (top + bottom) // 2)
        window.xdotool("mousemove", 0, 0)

    (sshd.home / ".bash_profile").write_text(r"""title() { printf '\033]2;%s\a' "$*"; }; title "grid $(stty size)" """)
    window = app("-p", sshd.port, "-i", sshd.client_key, f"{sshd.user}@{sshd.host}")
    click_main_button(window)
    window.wait_for_window("grid 24 80")
    assert (account.config_folder / "known_hosts").read_text() == sshd.known_hosts()

    window.type("kept=alive\n")
    window.press("ctrl+shift+t", "ctrl+Tab", "ctrl+shift+d")
    wait_until(lambda: len(window.windows()) == 2, "a second window")
    window.wait_for_window("Connections")
    window.wait_for_window("grid 24 80")
    window.type("title $kept\n")
    window.wait_for_window("alive")

    window.wait_for_window("Connections")
    window.close_window()
    click_main_button(window)
    assert window.wait_for_exit() == 0

    window = app()
    window.wait_for_window("Connections")
    window.wait_for_window(f"{sshd.user}@{sshd.host}")
    click_main_button(window)
    window.wait_for_window("grid ")
