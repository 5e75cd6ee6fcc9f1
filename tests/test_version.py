def test_version_is_printed_to_a_pipe_and_to_a_console(run_cli, cli):
    done = run_cli("version")
    assert (done.returncode, done.stdout, done.stderr) == (0, "brisvane-cli 0.1.0\n", "")

    console = cli("version")
    assert console.wait_for_exit() == 0
    assert console.text() == "brisvane-cli 0.1.0"
