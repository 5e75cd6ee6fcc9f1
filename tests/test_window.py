def test_the_window_opens_and_closing_it_ends_the_program(app):
    running = app()
    running.wait_for_window("brisvane")
    running.close_window()
    assert running.wait_for_exit() == 0
