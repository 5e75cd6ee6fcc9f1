import re
import subprocess
from pathlib import Path

TEXTS = Path(__file__).resolve().parents[1] / "brisvane-app/src/text"


def test_the_built_in_font_has_every_character_of_the_texts(pytestconfig):
    cache = (pytestconfig.getoption("build") / "CMakeCache.txt").read_text()
    font = re.search(r"^JAPANESE_FONT:FILEPATH=(.*)$", cache, re.MULTILINE)[1]
    sources = "".join(source.read_text("utf-8") for source in TEXTS.rglob("*.?pp"))
    characters = sorted(character for character in set(sources) if not character.isascii())
    assert "鍵" in characters

    shape = ["hb-shape", "--no-glyph-names", "--no-positions", "--no-clusters", font]
    shaped = subprocess.run(shape, input="\n".join(characters), capture_output=True, encoding="utf-8", check=True)
    glyphs = zip(characters, shaped.stdout.split(), strict=True)
    assert [character for character, glyph in glyphs if glyph == "[0]"] == []


# One Japanese word for each idea, in the fixed texts of the screens.
TERMS = {
    "フォルダー": ["ディレクトリ"],
    "大きさ": ["サイズ"],
    # A profile is always a connection profile.
    "ユーザーフォルダー": ["ユーザープロファイル"],
}
LITERAL = r'"((?:[^"\\\n]|\\.)*)"'
ENGLISH_AND_JAPANESE = re.compile(r"\{\s*" + LITERAL + r"\s*,\s*" + LITERAL + r"\s*\}")


def test_the_screens_use_one_word_for_each_idea():
    headers = "".join(header.read_text("utf-8") for header in TEXTS.glob("*.hpp"))
    japanese = [pair[1] for pair in ENGLISH_AND_JAPANESE.findall(headers)]
    assert len(japanese) > 300
    for chosen, others in TERMS.items():
        assert any(chosen in text for text in japanese), chosen
        assert [text for text in japanese for other in others if other in text] == [], chosen
